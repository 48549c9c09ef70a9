// Writes the decode target's seed inputs with libjpeg: small pictures of
// every colour space, coding and density unit that the conversion treats
// differently.  Run by hand when the seeds are to change:
//     jpeg_fuzz_seeds FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Seed {
    const char* name;
    int width, height;
    J_COLOR_SPACE input;   // what the rows hold
    J_COLOR_SPACE stored;  // what the file holds
    bool progressive;
    bool arithmetic;
    int restartRows;
    int densityUnit;
    bool adobeMarker;
    int hSampling;  // of the first component
    int vSampling;
};

int Components(J_COLOR_SPACE space) { return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3; }

bool Write(const Seed& s, const std::string& folder)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(s.width);
    info.image_height = JDIMENSION(s.height);
    info.input_components = Components(s.input);
    info.in_color_space = s.input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, s.stored);
    jpeg_set_quality(&info, 75, TRUE);
    info.density_unit = UINT8(s.densityUnit);
    info.X_density = 72;
    info.Y_density = 96;
    info.arith_code = s.arithmetic;
    info.restart_in_rows = s.restartRows;
    info.write_Adobe_marker = s.adobeMarker;
    if (s.stored != JCS_GRAYSCALE) {
        info.comp_info[0].h_samp_factor = s.hSampling;
        info.comp_info[0].v_samp_factor = s.vSampling;
    }
    if (s.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    int n = info.input_components;
    std::vector<JSAMPLE> row(size_t(s.width) * n);
    while (info.next_scanline < info.image_height) {
        int y = int(info.next_scanline);
        for (int x = 0; x < s.width; ++x)
            for (int c = 0; c < n; ++c)
                row[size_t(x) * n + c] = JSAMPLE((x * 37 + y * 23 + c * 71 + (x ^ y) * 5) & 0xFF);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string path = folder + "/" + s.name;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(out, 1, size, f) == size;
    if (f)
        std::fclose(f);
    free(out);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Seed seeds[] = {
        {"grey-baseline-nodensity.jpg", 16, 12, JCS_GRAYSCALE, JCS_GRAYSCALE, false, false, 0, 0, false, 1, 1},
        {"grey-progressive-dpcm.jpg", 13, 7, JCS_GRAYSCALE, JCS_GRAYSCALE, true, false, 0, 2, false, 1, 1},
        {"colour-420-dpi.jpg", 16, 16, JCS_RGB, JCS_YCbCr, false, false, 0, 1, false, 2, 2},
        {"colour-422-odd-size.jpg", 17, 9, JCS_RGB, JCS_YCbCr, false, false, 0, 2, false, 2, 1},
        {"colour-444-progressive.jpg", 12, 10, JCS_RGB, JCS_YCbCr, true, false, 0, 1, false, 1, 1},
        {"colour-restarts.jpg", 24, 24, JCS_RGB, JCS_YCbCr, false, false, 1, 0, false, 2, 2},
        {"colour-arithmetic.jpg", 16, 8, JCS_RGB, JCS_YCbCr, false, true, 0, 0, false, 1, 1},
        {"colour-rgb-stored.jpg", 8, 8, JCS_RGB, JCS_RGB, false, false, 0, 0, false, 1, 1},
        {"cmyk-adobe.jpg", 10, 6, JCS_CMYK, JCS_CMYK, false, false, 0, 1, true, 1, 1},
        {"cmyk-plain.jpg", 10, 6, JCS_CMYK, JCS_CMYK, false, false, 0, 0, false, 1, 1},
        {"ycck-adobe.jpg", 9, 9, JCS_CMYK, JCS_YCCK, false, false, 0, 2, true, 2, 2},
    };
    int failed = 0;
    for (const Seed& s : seeds)
        if (!Write(s, argv[1])) {
            std::fprintf(stderr, "%s: not written\n", s.name);
            ++failed;
        }
    return failed ? 1 : 0;
}
