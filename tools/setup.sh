# Set-up shared by ./run and ./test: Debian packages, configure and build.
# Sourced from the repository root.

SW_PACKAGES="wine64 libwine-dev cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev
             xvfb xauth xdotool ccache clang libclang-rt-14-dev libpng-dev libboost-dev
             python3 python3-pyftpdlib libjpeg-dev libcups2 fonts-dejavu-core
             libtiff-dev libgif-dev libxerces-c-dev python3-aiosmtpd libgnutls28-dev wine64-tools openssl"

sw_install_packages() {
    local missing="" p
    for p in $SW_PACKAGES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    echo "Installing Debian packages:$missing"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
}

# sw_build DIR [cmake options...]: configure (once) and build into DIR.
sw_build() {
    local dir=$1
    shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja "$@" || return 1
    fi
    cmake --build "$dir" -j "$(nproc)"
}
