#include "tls.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <vector>

#include "mailerrors.h"

namespace vnmail {

namespace {

class TlsStream : public ByteStream {
public:
    TlsStream(std::unique_ptr<ByteStream> below, const std::string& host, const std::string& trustFile)
        : below_(std::move(below))
    {
        gnutls_global_init();
        check(gnutls_certificate_allocate_credentials(&credentials_), "credentials");
        // A machine without a system store still trusts the file it names.
        gnutls_certificate_set_x509_system_trust(credentials_);
        if (!trustFile.empty())
            check(gnutls_certificate_set_x509_trust_file(credentials_, trustFile.c_str(), GNUTLS_X509_FMT_PEM),
                  "trust file " + trustFile);
        check(gnutls_init(&session_, GNUTLS_CLIENT), "session");
        check(gnutls_set_default_priority(session_), "priority");
        check(gnutls_credentials_set(session_, GNUTLS_CRD_CERTIFICATE, credentials_), "credentials");
        // Server names go out for host names, never for address literals.
        if (host.find_first_not_of("0123456789.") != std::string::npos && host.find(':') == std::string::npos)
            gnutls_server_name_set(session_, GNUTLS_NAME_DNS, host.data(), host.size());
        hostName_ = host;
        gnutls_session_set_verify_cert(session_, hostName_.c_str(), 0);
        gnutls_transport_set_ptr(session_, this);
        gnutls_transport_set_push_function(session_, &TlsStream::push);
        gnutls_transport_set_pull_function(session_, &TlsStream::pull);
        int r;
        do {
            r = gnutls_handshake(session_);
        } while (r < 0 && !gnutls_error_is_fatal(r));
        if (r < 0) {
            std::string why = gnutls_strerror(r);
            if (r == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
                gnutls_datum_t text = {};
                if (gnutls_certificate_verification_status_print(gnutls_session_get_verify_cert_status(session_),
                                                                  GNUTLS_CRT_X509, &text, 0) == 0) {
                    why += ": " + std::string(reinterpret_cast<char*>(text.data), text.size);
                    gnutls_free(text.data);
                }
            }
            release();
            throw IoError("TLS handshake with " + host + " failed: " + why + failure_);
        }
    }
    ~TlsStream() override { release(); }

    size_t read(uint8_t* buffer, size_t size) override
    {
        for (;;) {
            ssize_t n = gnutls_record_recv(session_, buffer, size);
            if (n >= 0)
                return static_cast<size_t>(n);
            if (n == GNUTLS_E_PREMATURE_TERMINATION)
                return 0;
            if (!gnutls_error_is_fatal(static_cast<int>(n)) && n != GNUTLS_E_PULL_ERROR)
                continue;
            rethrow("TLS read failed", static_cast<int>(n));
        }
    }
    void write(const uint8_t* data, size_t size) override
    {
        while (size > 0) {
            ssize_t n = gnutls_record_send(session_, data, size);
            if (n < 0) {
                if (!gnutls_error_is_fatal(static_cast<int>(n)) && n != GNUTLS_E_PUSH_ERROR)
                    continue;
                rethrow("TLS write failed", static_cast<int>(n));
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void setTimeout(int milliseconds) override { below_->setTimeout(milliseconds); }
    void close() override
    {
        if (session_)
            gnutls_bye(session_, GNUTLS_SHUT_WR);
        below_->close();
    }

private:
    // The failure of the stream below keeps its kind (a time-out stays one).
    [[noreturn]] void rethrow(const std::string& what, int code)
    {
        if (timedOut_)
            throw TimeoutError(what + ": " + failure_);
        throw IoError(what + ": " + gnutls_strerror(code) + failure_);
    }
    void check(int r, const std::string& what)
    {
        if (r < 0) {
            release();
            throw IoError("TLS set-up (" + what + ") failed: " + gnutls_strerror(r));
        }
    }
    void release()
    {
        if (session_)
            gnutls_deinit(session_);
        if (credentials_)
            gnutls_certificate_free_credentials(credentials_);
        if (session_ || credentials_)
            gnutls_global_deinit();
        session_ = nullptr;
        credentials_ = nullptr;
    }
    static ssize_t push(gnutls_transport_ptr_t self, const void* data, size_t size)
    {
        auto* s = static_cast<TlsStream*>(self);
        try {
            s->below_->write(static_cast<const uint8_t*>(data), size);
            s->below_->flush();
            return static_cast<ssize_t>(size);
        } catch (const IoError& e) {
            s->note(e);
            gnutls_transport_set_errno(s->session_, EIO);
            return -1;
        }
    }
    static ssize_t pull(gnutls_transport_ptr_t self, void* data, size_t size)
    {
        auto* s = static_cast<TlsStream*>(self);
        try {
            return static_cast<ssize_t>(s->below_->read(static_cast<uint8_t*>(data), size));
        } catch (const IoError& e) {
            s->note(e);
            gnutls_transport_set_errno(s->session_, EIO);
            return -1;
        }
    }
    void note(const IoError& e)
    {
        failure_ = std::string(" (") + e.what() + ")";
        timedOut_ = dynamic_cast<const TimeoutError*>(&e) != nullptr;
    }

    std::unique_ptr<ByteStream> below_;
    gnutls_certificate_credentials_t credentials_ = nullptr;
    gnutls_session_t session_ = nullptr;
    std::string hostName_;
    std::string failure_;
    bool timedOut_ = false;
};

}  // namespace

TlsUpgrade GnuTlsUpgrade(const std::string& trustFile)
{
    return [trustFile](std::unique_ptr<ByteStream> plain, const std::string& host) -> std::unique_ptr<ByteStream> {
        return std::make_unique<TlsStream>(std::move(plain), host, trustFile);
    };
}

}  // namespace vnmail
