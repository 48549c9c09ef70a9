#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "servers.h"
#include "tempfolder.h"

// The component as the publishing add-on uses it: registered in the
// prefix, created by ProgID, send invoked at DISPID 100 with a BSTR; the
// mail goes to local servers and Python's parser reads what arrived.

namespace {

const char* const kUser = "architect";
const char* const kPassword = "Geheim-Passwort-42";

std::string Base64(const std::string& bytes)
{
    static const char a[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[k]); };
    for (; i + 2 < bytes.size(); i += 3) {
        out += a[b(i) >> 2];
        out += a[((b(i) & 3) << 4) | (b(i + 1) >> 4)];
        out += a[((b(i + 1) & 15) << 2) | (b(i + 2) >> 6)];
        out += a[b(i + 2) & 63];
    }
    if (bytes.size() - i == 1)
        out += std::string{a[b(i) >> 2], a[(b(i) & 3) << 4], '=', '='};
    else if (bytes.size() - i == 2)
        out += std::string{a[b(i) >> 2], a[((b(i) & 3) << 4) | (b(i + 1) >> 4)], a[(b(i + 1) & 15) << 2], '='};
    return out;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else if (c == '\r') out += "&#13;";
        else if (c == '\n') out += "&#10;";
        else out += c;
    }
    return out;
}

struct Description {
    std::string host = "127.0.0.1";
    std::string port;
    std::optional<std::string> login, password;
    std::string from = "planer@example.com";
    std::optional<std::string> subject = std::string("Pläne für das Büro");
    std::vector<std::string> to = {"bauherr@example.com"};
    std::vector<std::string> cc;
    std::optional<std::string> body = std::string("Guten Tag,\r\nanbei die Pläne.\r\n");
    std::string encoding = "ISO-8859-1";
    std::vector<std::string> attachments;  // Windows paths
    bool withHost = true;

    std::string xml() const
    {
        std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VNMailDescription>\n<SMTPHostDescription>\n";
        if (withHost)
            x += "<SMTPHost>" + host + "</SMTPHost>\n";
        if (!port.empty())
            x += "<SMTPServicePort>" + port + "</SMTPServicePort>\n";
        if (login) {
            x += "<MailAccount><Login>" + Escape(*login) + "</Login>";
            if (password)
                x += "<Password encryption-alg=\"RARAD\">" + Base64(*password) + "</Password>";
            x += "</MailAccount>\n";
        }
        x += "</SMTPHostDescription>\n<MailDescription>\n<From>" + Escape(from) + "</From>\n";
        if (subject)
            x += "<Subject>" + Escape(*subject) + "</Subject>\n";
        x += "<Recipients>";
        for (const auto& t : to)
            x += "<To>" + Escape(t) + "</To>";
        for (const auto& c : cc)
            x += "<Cc>" + Escape(c) + "</Cc>";
        x += "</Recipients>\n";
        if (body)
            x += "<MailBody encoding=\"" + encoding + "\">" + Escape(*body) + "</MailBody>\n";
        x += "<Attachments>";
        for (const auto& a : attachments)
            x += "<Attachment display-name=\"x\">" + Escape(a) + "</Attachment>";
        x += "</Attachments>\n</MailDescription>\n</VNMailDescription>\n";
        return x;
    }
};

std::map<std::string, std::string> Fields(const std::string& text)
{
    std::map<std::string, std::string> m;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            m[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return m;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 r(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(r());
    return s;
}

// Registration deletes the class key before it writes it again; test
// programs running side by side in one prefix take turns around it.
class RegistryTurn {
public:
    RegistryTurn() : mutex_(CreateMutexA(nullptr, FALSE, "VNMailTestRegistry")) { WaitForSingleObject(mutex_, 60000); }
    ~RegistryTurn()
    {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
    }

private:
    HANDLE mutex_;
};

class MailComponent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        RegistryTurn turn;
        HMODULE module = LoadLibraryW(L"VNMail.dll");
        ASSERT_NE(module, nullptr);
        auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(reg(), S_OK);
        FreeLibrary(module);
    }

    // As the publishing add-on calls it.
    int Send(const std::string& windowsPath)
    {
        CLSID clsid;
        IUnknown* unknown = nullptr;
        {
            RegistryTurn turn;
            if (FAILED(CLSIDFromProgID(L"VNMailDLL.VNMail", &clsid)))
                return 1000;
            if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown))))
                return 1001;
        }
        IDispatch* dispatch = nullptr;
        HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
        unknown->Release();
        if (FAILED(hr))
            return 1002;
        // WCHAR is two bytes here, the C library's wchar_t four: no std::wstring.
        std::u16string wide(windowsPath.size() + 1, u'\0');
        int n = MultiByteToWideChar(CP_UTF8, 0, windowsPath.c_str(), -1, reinterpret_cast<LPWSTR>(wide.data()),
                                    static_cast<int>(wide.size()));
        VARIANT argument;
        VariantInit(&argument);
        V_VT(&argument) = VT_BSTR;
        V_BSTR(&argument) = SysAllocStringLen(reinterpret_cast<LPCWSTR>(wide.data()), n > 0 ? n - 1 : 0);
        DISPPARAMS params = {&argument, nullptr, 1, 0};
        VARIANT result;
        VariantInit(&result);
        hr = dispatch->Invoke(100, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&argument);
        dispatch->Release();
        if (FAILED(hr) || V_VT(&result) != VT_I4)
            return 1003;
        return V_I4(&result);
    }

    std::string Describe(const Description& d, const std::string& name = "MailDesc.xml")
    {
        WriteFile(dir.file(name), d.xml());
        return dir.winFile(name);
    }

    // An SMTP server on the address; mode as smtp_server.py takes it.
    std::unique_ptr<ScriptProcess> StartSmtp(const std::string& mode, const std::string& address = "127.0.0.1",
                                             const std::vector<std::string>& more = {})
    {
        std::vector<std::string> args = {"/usr/bin/python3", TestData("smtp_server.py"), dir.path(),
                                         dir.file("smtp.port"), address, mode, kUser, kPassword};
        args.insert(args.end(), more.begin(), more.end());
        auto server = std::make_unique<ScriptProcess>(args, dir.file("smtp.port"));
        port = server->result();
        return server;
    }

    std::map<std::string, std::string> Check(int n, const std::vector<std::string>& files)
    {
        std::vector<std::string> args = {"/usr/bin/python3", TestData("check_message.py"),
                                         dir.file("message-" + std::to_string(n) + ".eml")};
        args.insert(args.end(), files.begin(), files.end());
        return Fields(RunToEnd(args));
    }

    std::string Log() { return ReadFile(dir.file("MailDesc.log")); }
    std::string Errors() { return ReadFile(dir.file("MailDesc.err")); }

    swtest::TempFolder dir;
    std::string port;
};

TEST_F(MailComponent, SendsTheDescribedMailAsPythonsParserReadsIt)
{
    auto server = StartSmtp("plain");
    ASSERT_FALSE(port.empty());
    // A binary file, a text file with umlauts, a 7bit drawing whose name
    // goes beyond ASCII, and a name with a blank.
    WriteFile(dir.file("plan.bin"), RandomBytes(70000, 1));
    WriteFile(dir.file("notiz.txt"), "Maße in Metern.\r\nGrüße\r\n");
    WriteFile(dir.file("Grundriß.DWF"), "(DWF V00.30)\r\n.line starting with a dot\r\n");
    WriteFile(dir.file("no extension"), "abc");
    Description d;
    d.port = port;
    d.to = {"bauherr@example.com", "<statiker@example.com>"};
    d.cc = {"archiv@example.com"};
    d.attachments = {dir.winFile("plan.bin"), dir.winFile("notiz.txt"), dir.winFile("Grundriß.DWF"),
                     dir.winFile("no extension")};
    EXPECT_EQ(Send(Describe(d)), 1) << Log();

    auto m = Check(1, {dir.file("plan.bin"), dir.file("notiz.txt"), dir.file("Grundriß.DWF"), dir.file("no extension")});
    EXPECT_EQ(m["type"], "multipart/mixed");
    EXPECT_EQ(m["from"], "planer@example.com");
    EXPECT_EQ(m["sender"], "planer@example.com");
    EXPECT_EQ(m["reply-to"], "planer@example.com");
    EXPECT_EQ(m["to"], "bauherr@example.com, statiker@example.com");
    EXPECT_EQ(m["cc"], "archiv@example.com");
    EXPECT_EQ(m["subject"], "Pläne für das Büro");
    EXPECT_EQ(m["mime-version"], "1.0");
    EXPECT_EQ(m["text.type"], "text/plain");
    EXPECT_EQ(m["text.charset"], "iso-8859-1");
    EXPECT_EQ(m["text.encoding"], "quoted-printable");
    EXPECT_EQ(m["text.content"], "Guten Tag,\\r\\nanbei die Pläne.\\r\\n");
    EXPECT_EQ(m["attachments"], "4");
    EXPECT_EQ(m["attachment.0.name"], "plan.bin");
    EXPECT_EQ(m["attachment.0.type"], "application/*");
    EXPECT_EQ(m["attachment.0.encoding"], "base64");
    EXPECT_EQ(m["attachment.1.name"], "notiz.txt");
    EXPECT_EQ(m["attachment.1.type"], "text/plain");
    EXPECT_EQ(m["attachment.1.encoding"], "quoted-printable");
    EXPECT_EQ(m["attachment.2.name"], "Grundriß.DWF");
    EXPECT_EQ(m["attachment.2.type"], "drawing/x-dwf");
    EXPECT_EQ(m["attachment.2.encoding"], "7bit");
    EXPECT_EQ(m["attachment.3.name"], "no extension");
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m["attachment." + std::to_string(i) + ".same"], "True") << i;
    EXPECT_EQ(m["defects"], "0");
    std::string envelope = ReadFile(dir.file("envelope-1.txt"));
    EXPECT_EQ(envelope, "from=planer@example.com\nto=bauherr@example.com\nto=statiker@example.com\n"
                        "to=archiv@example.com\nauth=False\ntls=False\n");
    EXPECT_NE(Log().find("readResponse - received : 250"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.file("MailDesc.err")));
}

TEST_F(MailComponent, ALargeAttachmentArrivesByteForByte)
{
    auto server = StartSmtp("plain");
    std::string big = RandomBytes(6 << 20, 7);
    // Lines that begin with a dot and bare line ends must survive too.
    big.replace(1000, 8, "\r\n.\r\n.\n.");
    WriteFile(dir.file("model.3ds"), big);
    Description d;
    d.port = port;
    d.attachments = {dir.winFile("model.3ds")};
    EXPECT_EQ(Send(Describe(d)), 1) << Log();
    auto m = Check(1, {dir.file("model.3ds")});
    EXPECT_EQ(m["attachment.0.size"], std::to_string(big.size()));
    EXPECT_EQ(m["attachment.0.same"], "True");
    EXPECT_EQ(m["defects"], "0");
}

class SmtpLogin : public MailComponent, public ::testing::WithParamInterface<const char*> {};

TEST_P(SmtpLogin, LogsInWithAuthLoginOrPlainAndNeverLogsThePassword)
{
    const std::string mode = GetParam();
    {
        auto server = StartSmtp(mode);
        Description d;
        d.port = port;
        d.login = kUser;
        d.password = kPassword;
        EXPECT_EQ(Send(Describe(d)), 1) << Log();
        EXPECT_NE(ReadFile(dir.file("envelope-1.txt")).find("auth=True"), std::string::npos);
        std::string log = Log();
        EXPECT_NE(log.find(std::string("attempting to authenticate with '") + (mode == "auth" ? "LOGIN" : "PLAIN")),
                  std::string::npos);
        for (const std::string& secret : {std::string(kPassword), Base64(kPassword),
                                          Base64(std::string(1, '\0') + kUser + std::string(1, '\0') + kPassword)})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    }
}

INSTANTIATE_TEST_SUITE_P(Mechanisms, SmtpLogin, ::testing::Values("auth", "plainonly"));

TEST_F(MailComponent, ARefusedAccountEndsAtOnceWithTheAuthenticationResult)
{
    auto server = StartSmtp("auth");
    Description d;
    d.port = port;
    d.login = kUser;
    d.password = "wrong-password";
    EXPECT_EQ(Send(Describe(d)), -6);
    EXPECT_EQ(Errors(), "AuthenticationException");
    EXPECT_NE(Log().find("doAuth : authentication failed!"), std::string::npos);
    EXPECT_EQ(Log().find("wrong-password"), std::string::npos);
    EXPECT_EQ(Log().find("IMAP"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.file("transactions.txt")));
}

TEST_F(MailComponent, RefusedRecipientsAreSortedAndAllRefusedFails)
{
    auto server = StartSmtp("plain");
    Description d;
    d.port = port;
    d.to = {"refused@example.com", "later@example.com"};
    EXPECT_EQ(Send(Describe(d)), -7);
    EXPECT_EQ(Errors(), "Es ist keine gültige E-Mail-Adresse unter den Empfängern angegeben.");
    std::string log = Log();
    EXPECT_NE(log.find("doRcptTo : valid unsent addresses :\r\nMailAddress : [ refused@example.com ]"), std::string::npos);
    EXPECT_NE(log.find("doRcptTo : invalid addresses :\r\nMailAddress : [ later@example.com ]"), std::string::npos);

    d.to = {"refused@example.com", "ok@example.com"};
    EXPECT_EQ(Send(Describe(d)), 1);
    EXPECT_NE(ReadFile(dir.file("envelope-1.txt")).find("to=ok@example.com\nauth"), std::string::npos);
}

// Login before SMTP: the server relays only after a login by IMAP or POP3
// on the same host, whose ports are fixed; each test has its own address.
class LoginBeforeSmtp : public MailComponent, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoginBeforeSmtp, RefusedRecipientsAreRetriedAfterTheLogin)
{
    const std::string protocol = GetParam();
    ScriptProcess login({"/usr/bin/python3", TestData("login_server.py"), protocol, dir.path(), dir.file("login.address"),
                         kUser, kPassword},
                        dir.file("login.address"));
    ASSERT_FALSE(login.result().empty());
    if (login.result().rfind("skip:", 0) == 0)
        GTEST_SKIP() << login.result();
    auto server = StartSmtp("refuse", login.result());
    Description d;
    d.host = login.result();
    d.port = port;
    d.login = kUser;
    d.password = kPassword;
    EXPECT_EQ(Send(Describe(d)), 1) << Log();
    // Two dialogues, the second without AUTH.
    EXPECT_EQ(ReadFile(dir.file("transactions.txt")), "MAIL auth=False tls=False\nMAIL auth=False tls=False\n");
    std::string serverLog = ReadFile(dir.file(protocol + ".log"));
    // The client asks whether TLS is offered; this server offers none.
    if (protocol == "imap")
        EXPECT_EQ(serverLog, std::string("A0 CAPABILITY\nA1 LOGIN ") + kUser + " " + kPassword + "\nA2 LOGOUT\n");
    else
        EXPECT_EQ(serverLog, std::string("CAPA\nUSER ") + kUser + "\nPASS " + kPassword + "\nQUIT\n");
    EXPECT_EQ(Log().find(kPassword), std::string::npos);
    EXPECT_NE(Log().find(protocol == "imap" ? "C: A1 LOGIN architect ********" : "C: PASS ********"), std::string::npos);
}

TEST_P(LoginBeforeSmtp, TheLoginGoesInsideTlsWhereTheServerOffersIt)
{
    const std::string protocol = GetParam();
    ScriptProcess login({"/usr/bin/python3", TestData("login_server.py"), protocol, dir.path(), dir.file("login.address"),
                         kUser, kPassword, "tls", dir.file("server.pem"), dir.file("server.key")},
                        dir.file("login.address"));
    ASSERT_FALSE(login.result().empty());
    if (login.result().rfind("skip:", 0) == 0)
        GTEST_SKIP() << login.result();
    ASSERT_EQ(system(("sh " + TestData("make_certificate.sh") + " " + dir.path() + " " + login.result()).c_str()), 0);
    auto server = StartSmtp("refuse", login.result());
    Description d;
    d.host = login.result();
    d.port = port;
    d.login = kUser;
    d.password = kPassword;

    // Not trusted: the handshake fails and the password never leaves.
    SetEnvironmentVariableA("SSL_CERT_FILE", nullptr);
    EXPECT_EQ(Send(Describe(d)), -7) << Log();
    EXPECT_EQ(ReadFile(dir.file(protocol + ".log")).find(kPassword), std::string::npos);
    EXPECT_FALSE(FileExists(dir.file("logged-in")));

    SetEnvironmentVariableA("SSL_CERT_FILE", dir.file("ca.pem").c_str());
    EXPECT_EQ(Send(Describe(d)), 1) << Log();
    SetEnvironmentVariableA("SSL_CERT_FILE", nullptr);
    std::string serverLog = ReadFile(dir.file(protocol + ".log"));
    size_t tls = serverLog.rfind("(tls)\n");
    ASSERT_NE(tls, std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find(kPassword), serverLog.find(protocol == "imap" ? "LOGIN" : "PASS", tls) +
                                             (protocol == "imap" ? 6 + std::string(kUser).size() + 1 : 5))
        << serverLog;
    EXPECT_NE(Log().find("TLS established."), std::string::npos);
    EXPECT_EQ(Log().find(kPassword), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Protocols, LoginBeforeSmtp, ::testing::Values("imap", "pop3"));

TEST_F(MailComponent, StartTlsComesBeforeAuthAndAnUntrustedServerGetsNoLogin)
{
    ASSERT_EQ(system(("sh " + TestData("make_certificate.sh") + " " + dir.path() + " 127.0.0.1").c_str()), 0);
    auto server = StartSmtp("tls", "127.0.0.1", {dir.file("server.pem"), dir.file("server.key")});
    Description d;
    d.port = port;
    d.login = kUser;
    d.password = kPassword;

    // Not trusted: the certificate's authority is unknown; nothing is sent.
    SetEnvironmentVariableA("SSL_CERT_FILE", nullptr);
    EXPECT_EQ(Send(Describe(d)), -7);
    EXPECT_NE(Log().find("startTls : failed"), std::string::npos);
    EXPECT_EQ(Log().find("sent : AUTH"), std::string::npos);
    EXPECT_FALSE(FileExists(dir.file("transactions.txt")));

    SetEnvironmentVariableA("SSL_CERT_FILE", dir.file("ca.pem").c_str());
    EXPECT_EQ(Send(Describe(d)), 1) << Log();
    SetEnvironmentVariableA("SSL_CERT_FILE", nullptr);
    EXPECT_EQ(ReadFile(dir.file("transactions.txt")), "MAIL auth=True tls=True\n");
    std::string log = Log();
    EXPECT_LT(log.find("startTls : TLS established."), log.find("sent : AUTH LOGIN"));
    auto m = Check(1, {});
    EXPECT_EQ(m["subject"], "Pläne für das Büro");
    EXPECT_EQ(m["defects"], "0");
}

TEST_F(MailComponent, ResultCodesWithTheirLogAndErrorFiles)
{
    auto server = StartSmtp("plain");
    ASSERT_EQ(CreateDirectoryA(dir.winFile("folder.d").c_str(), nullptr), TRUE);
    WriteFile(dir.file("a.txt"), "a");
    const std::string missing = dir.winFile("none.xml");

    // The path names nothing / a folder.
    EXPECT_EQ(Send(missing), -1);
    EXPECT_EQ(ReadFile(dir.file("none.err")), "Nachricht-Beschreibung : " + missing + " Datei existiert nicht.");
    EXPECT_TRUE(FileExists(dir.file("none.log")));
    EXPECT_EQ(Send(dir.winFile("folder.d")), -1);
    EXPECT_EQ(ReadFile(dir.file("folder.err")), "Nachricht-Beschreibung : " + dir.winFile("folder.d") + "  ist keine Datei.");

    struct Case {
        const char* what;
        std::function<void(Description&)> change;
        int result;
        std::string error;
    };
    Description good;
    good.port = port;
    std::vector<Case> cases = {
        {"wrong root", nullptr, -4, "Ungültiges Dokument-Element : MailDesc."},
        {"not XML", nullptr, -2, ""},
        {"no sender", [](Description& d) { d.from = ""; }, -5, ""},
        {"no To", [](Description& d) { d.to.clear(); }, -4,
         "Es ist kein Empfänger im 'An'-Feld der Nachricht angegeben."},
        {"address", [](Description& d) { d.to = {"no-at-sign"}; }, -5, ""},
        {"no host", [](Description& d) { d.withHost = false; }, -4, ""},
        {"port", [](Description& d) { d.port = " 25"; }, -4, "SMTP-Port :  25 ist keine Zahl."},
        {"port range", [](Description& d) { d.port = "70000"; }, -8, ""},
        {"charset", [](Description& d) { d.encoding = "x-unknown"; }, -8, ""},
        {"folder attached", [this](Description& d) { d.attachments = {dir.winFile("folder.d")}; }, -4,
         "Anhang : " + dir.winFile("folder.d") + " ist keine Datei."},
        {"missing attachment", [this](Description& d) { d.attachments = {dir.winFile("gone.txt")}; }, -4,
         "Anhang : " + dir.winFile("gone.txt") + " Datei existiert nicht."},
        {"line break in subject", [](Description& d) { d.subject = "a\r\nBcc: victim@example.com"; }, -4,
         "Der Betreff der Nachricht enthält einen Zeilenumbruch."},
        {"refused connection", [](Description& d) { d.port = "1"; }, -7,
         "Verbindung zum SMTP Host fehlgeschlagen: 127.0.0.1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileA(dir.winFile("MailDesc.err").c_str());
        DeleteFileA(dir.winFile("log.txt").c_str());
        Description d = good;
        if (c.change)
            c.change(d);
        std::string xml = d.xml();
        if (std::string(c.what) == "wrong root")
            xml = "<MailDesc><x/></MailDesc>";
        if (std::string(c.what) == "not XML")
            xml = "<VNMailDescription><SMTPHost>";
        WriteFile(dir.file("MailDesc.xml"), xml);
        EXPECT_EQ(Send(dir.winFile("MailDesc.xml")), c.result) << Log();
        if (c.result == -2)
            EXPECT_FALSE(Errors().empty());
        else
            EXPECT_EQ(Errors(), c.error);
        // An unexpected failure is described beside the description.
        EXPECT_EQ(FileExists(dir.file("log.txt")), c.result == -8);
        EXPECT_FALSE(Log().empty());
    }
    EXPECT_FALSE(FileExists(dir.file("message-1.eml")));
}

TEST_F(MailComponent, FailedCallsAppendToOneErrorFileBesideTheDescription)
{
    // A folder with a dot: the stem cuts only the file name's extension.
    ASSERT_EQ(CreateDirectoryA(dir.winFile("v1.2").c_str(), nullptr), TRUE);
    Description d;
    d.to.clear();
    WriteFile(dir.file("v1.2/MailDesc.xml"), d.xml());
    EXPECT_EQ(Send(dir.winFile("v1.2\\MailDesc.xml")), -4);
    EXPECT_EQ(Send(dir.winFile("v1.2\\MailDesc.xml")), -4);
    std::string text = "Es ist kein Empfänger im 'An'-Feld der Nachricht angegeben.";
    EXPECT_EQ(ReadFile(dir.file("v1.2/MailDesc.err")), text + text);
    EXPECT_TRUE(FileExists(dir.file("v1.2/MailDesc.log")));
    // Without any ".", the whole path is the stem.
    WriteFile(dir.file("v1.2/Beschreibung"), d.xml());
    EXPECT_EQ(Send(dir.winFile("v1.2\\Beschreibung")), -4);
    EXPECT_EQ(ReadFile(dir.file("v1.2/Beschreibung.err")), text);
}

// Registration, checked in a private copy of the classes root so that the
// other tests' registration is left alone.
TEST(MailRegistration, RegistersOnceOrTwiceAlikeAndUnregistersCompletely)
{
    HMODULE module = LoadLibraryW(L"VNMail.dll");
    ASSERT_NE(module, nullptr);
    for (int ordinal = 2; ordinal <= 5; ++ordinal)
        EXPECT_NE(GetProcAddress(module, MAKEINTRESOURCEA(ordinal)), nullptr) << ordinal;
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(2)), GetProcAddress(module, "DllCanUnloadNow"));
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(5)), GetProcAddress(module, "DllUnregisterServer"));
    auto reg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllRegisterServer"));
    auto unreg = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllUnregisterServer"));
    auto getClass = reinterpret_cast<HRESULT(WINAPI*)(REFCLSID, REFIID, void**)>(GetProcAddress(module, "DllGetClassObject"));
    auto canUnload = reinterpret_cast<HRESULT(WINAPI*)()>(GetProcAddress(module, "DllCanUnloadNow"));

    std::string root = "Software\\VNMailRegistrationTest\\" + std::to_string(GetCurrentProcessId());
    HKEY privateRoot;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, root.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &privateRoot, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, privateRoot), ERROR_SUCCESS);
    auto value = [](const char* key, const char* name) {
        char data[512] = {};
        DWORD size = sizeof data;
        LONG r = RegGetValueA(HKEY_CLASSES_ROOT, key, name, RRF_RT_REG_SZ, nullptr, data, &size);
        return r == ERROR_SUCCESS ? std::string(data) : std::string("<none>");
    };
    const char* clsidKey = "CLSID\\{F26966EC-B9C9-4F78-9E11-1D1EC7281E32}";
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(reg(), S_OK);
        EXPECT_EQ(value("VNMailDLL.VNMail", nullptr), "VNMailDLL.VNMail");
        EXPECT_EQ(value("VNMailDLL.VNMail\\CLSID", nullptr), "{F26966EC-B9C9-4F78-9E11-1D1EC7281E32}");
        EXPECT_EQ(value(clsidKey, nullptr), "VNMailDLL.VNMail");
        EXPECT_NE(value((std::string(clsidKey) + "\\InprocServer32").c_str(), nullptr).find("VNMail.dll"), std::string::npos);
        EXPECT_EQ(value((std::string(clsidKey) + "\\InprocServer32").c_str(), "ThreadingModel"), "Both");
        EXPECT_EQ(value((std::string(clsidKey) + "\\ProgID").c_str(), nullptr), "VNMailDLL.VNMail");
        EXPECT_EQ(value((std::string(clsidKey) + "\\TypeLib").c_str(), nullptr), "{DCA8473E-DE4F-4FF6-913F-A864D406AEF3}");
        EXPECT_EQ(value((std::string(clsidKey) + "\\Version").c_str(), nullptr), "1.0");
    }
    EXPECT_EQ(unreg(), S_OK);
    EXPECT_EQ(value("VNMailDLL.VNMail", nullptr), "<none>");
    EXPECT_EQ(value(clsidKey, nullptr), "<none>");
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(privateRoot);
    RegDeleteTreeA(HKEY_CURRENT_USER, root.c_str());

    // The class object: only our class; its locks keep the module.
    IClassFactory* factory = nullptr;
    const CLSID other = {0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};
    EXPECT_EQ(getClass(other, IID_IClassFactory, reinterpret_cast<void**>(&factory)), CLASS_E_CLASSNOTAVAILABLE);
    const CLSID ours = {0xF26966EC, 0xB9C9, 0x4F78, {0x9E, 0x11, 0x1D, 0x1E, 0xC7, 0x28, 0x1E, 0x32}};
    ASSERT_EQ(getClass(ours, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    EXPECT_EQ(canUnload(), S_OK);
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(FALSE);
    IDispatch* mail = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&mail)), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    // The caller asks for no names, but they are there.
    LPOLESTR name = const_cast<LPOLESTR>(L"send");
    DISPID id = 0;
    EXPECT_EQ(mail->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 100);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(mail->GetTypeInfo(0, 0, &info), S_OK);
    if (info)
        info->Release();
    mail->Release();
    factory->Release();
    EXPECT_EQ(canUnload(), S_OK);
    FreeLibrary(module);
}

}  // namespace
