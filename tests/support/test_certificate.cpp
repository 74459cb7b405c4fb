/*
 * Makes a self-signed authority certificate with OpenSSL: a fresh P-256 key, a version 3
 * certificate whose subject and issuer are both the given common name, basic-constraints,
 * key-identifier and subjectAltName extensions, and a SHA-256 signature. The certificate and key
 * are then written as PEM files. Each OpenSSL result passes through check(), which throws
 * runtime_error naming the failed step; Owned frees every OpenSSL object, also when check()
 * throws. fingerprint() reads the certificate file back through Qt.
 */
#include "support/test_certificate.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdexcept>

namespace {

// A unique_ptr whose deleter is a lambda calling the given free function; a lambda inside decltype
// needs C++20.
template<typename T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, decltype([](T *p) { Free(p); })>;

void check(bool ok, const char *what) {
    if (!ok)
        throw std::runtime_error(std::string("Cannot make a test certificate: ") + what);
}

// The certificate is both issuer and subject in the context, so "hash" is computed from its own
// public key, which make() sets before adding extensions.
void addExtension(X509 *certificate, int nid, const QByteArray &value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData()));
    check(extension && X509_add_ext(certificate, extension.get(), -1), "extension");
}

// `write` takes the open BIO and returns nonzero on success; BIO_free_all closes the file when
// `file` goes out of scope.
template<typename Write>
void writePem(const QString &path, Write write) {
    const Owned<BIO, BIO_free_all> file(BIO_new_file(QFile::encodeName(path).constData(), "w"));
    check(file && write(file.get()), "file");
}

} // namespace

TestCertificate TestCertificate::make(const QString &directory, const QString &name,
                                      const QString &subjectAltName) {
    const Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    const Owned<X509, X509_free> certificate(X509_new());
    check(key && certificate, "key");
    X509 *x509 = certificate.get();
    // The serial number is random in [1, 2^30), and validity runs from 3600 s before now to 86400
    // s after.
    check(X509_set_version(x509, X509_VERSION_3) &&
              ASN1_INTEGER_set(X509_get_serialNumber(x509),
                               long(QRandomGenerator::global()->bounded(1, 1 << 30))) &&
              X509_gmtime_adj(X509_getm_notBefore(x509), -3600) &&
              X509_gmtime_adj(X509_getm_notAfter(x509), 24 * 3600) &&
              X509_set_pubkey(x509, key.get()),
          "fields");
    X509_NAME *subject = X509_get_subject_name(x509);
    const QByteArray commonName = name.toUtf8();
    // Length -1 takes the string up to its terminator and location -1 appends; copying the subject
    // into the issuer makes the certificate self-signed.
    check(X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                     reinterpret_cast<const unsigned char *>(commonName.data()), -1,
                                     -1, 0) &&
              X509_set_issuer_name(x509, subject),
          "name");
    addExtension(x509, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(x509, NID_subject_key_identifier, "hash");
    addExtension(x509, NID_subject_alt_name, subjectAltName.toUtf8());
    // X509_sign returns the signature size, so only a positive result counts as success.
    check(X509_sign(x509, key.get(), EVP_sha256()) > 0, "signature");

    TestCertificate made{QDir(directory).filePath(name + QStringLiteral(".pem")),
                         QDir(directory).filePath(name + QStringLiteral(".key"))};
    writePem(made.certificateFile, [x509](BIO *file) { return PEM_write_bio_X509(file, x509); });
    writePem(made.keyFile, [&key](BIO *file) {
        // Null cipher and passphrase write the key unencrypted.
        return PEM_write_bio_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
    return made;
}

QString TestCertificate::fingerprint() const {
    const QList<QSslCertificate> read = QSslCertificate::fromPath(certificateFile);
    check(read.size() == 1, "read back");
    // Hex pairs joined by colons and upper-cased, as in "AB:CD:…".
    const QByteArray hex = read.first().digest(QCryptographicHash::Sha256).toHex(':');
    return QString::fromLatin1(hex).toUpper();
}
