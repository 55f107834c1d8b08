#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Invoices written by the tests: small FatturaPA 1.2.2 documents (FPR12 or
// FPA12, any document type) with lines, the VAT summary computed from them,
// stamp duty, attachments, written as UTF-8 or Windows-1252 bytes. What is
// written is valid against the official schema unless the test asks for
// something else on purpose (a wrong declaration, a root of its own); check
// it with VERIFICA_SCHEMA before use.
namespace FattureDiProva {

enum class Codifica { Utf8, Windows1252 };

struct Linea
{
    QString descrizione = QStringLiteral("Consulenza contabile");
    qint64 quantitaCentesimi = 100; // 1.00
    qint64 prezzoCentesimi = 10000; // 100.00
    int aliquota = 22;              // percent
    QString natura;                 // needed with aliquota 0, such as "N2.2"
};

struct Allegato
{
    QString nome = QStringLiteral("allegato.pdf");
    QByteArray contenuto = QByteArrayLiteral("%PDF-1.4\n% allegato di prova\n");
    QString formato = QStringLiteral("PDF"); // "" leaves FormatoAttachment out
    QString descrizione;                     // "" leaves DescrizioneAttachment out
    QString compressione;                    // "" leaves AlgoritmoCompressione out
    int caratteriPerRiga = 0;                // line length of the Base64 text; 0 one line
};

struct Fattura
{
    QString formato = QStringLiteral("FPR12"); // or "FPA12"
    QString tipoDocumento = QStringLiteral("TD01");
    QString numero = QStringLiteral("1");
    QString data = QStringLiteral("2026-03-31");
    QString progressivoInvio = QStringLiteral("00001");
    // "" gives "0000000" for FPR12 and "UFE3B2" for FPA12.
    QString codiceDestinatario;
    QString pecDestinatario;
    QString cedente = QStringLiteral("Studio Velmorasti S.r.l.");
    QString partitaIvaCedente = QStringLiteral("01234567897");
    QString cessionario = QStringLiteral("Rossi & C. S.n.c.");
    QString partitaIvaCessionario = QStringLiteral("09876543210");
    QString comuneCessionario = QStringLiteral("Forlì");
    QList<Linea> linee{Linea{}};
    QList<Allegato> allegati;
    qint64 bolloCentesimi = 0; // stamp duty; 0 none
    QStringList causali;

    // How the document is written.
    Codifica codifica = Codifica::Utf8;
    // The XML declaration: "" the one fit for the encoding, "-" none at all,
    // anything else written as given (such as a UTF-8 declaration over
    // Windows-1252 bytes).
    QString dichiarazione;
    // A stylesheet processing instruction with this href; "" none.
    QString foglioStile;
    // Prefix of the root's namespace; "" puts the root in the default
    // namespace and its two children back in none with xmlns="".
    QString prefisso = QStringLiteral("p");
    // An enveloped ds:Signature (structure only, no real signature) at the end.
    bool firmaXml = false;
    // Line breaks and indentation between elements; false writes one line.
    bool indentato = true;
};

// SdI notifications (valid against the messages schema), with their
// required XML signature (structure only).
enum class TipoNotifica { RicevutaConsegna, NotificaScarto, NotificaMancataConsegna };

struct Notifica
{
    TipoNotifica tipo = TipoNotifica::RicevutaConsegna;
    QString identificativoSdI = QStringLiteral("111222333");
    QString nomeFile = QStringLiteral("IT01234567897_00001.xml");
    QString dataOraRicezione = QStringLiteral("2026-03-31T10:15:00.000+02:00");
    QString messageId = QStringLiteral("123456");
    QString note;
    // Scarto: code and description of the one error.
    QString codiceErrore = QStringLiteral("00404");
    QString descrizioneErrore = QStringLiteral("Fattura duplicata");
    // UTF-8, or UTF-16 little-endian with its byte-order mark.
    bool utf16 = false;
    // "" the declaration fit for the encoding, "-" none, else as given.
    QString dichiarazione;
};

// The notification as text and as the bytes of its file.
QString Testo(const Notifica &n);
QByteArray Byte(const Notifica &n);
[[nodiscard]] bool Scrivi(const Notifica &n, const QString &percorso);
// The name the SdI gives such a file: "IT01234567897_00001_RC_001.xml".
QString NomeFileNotifica(const Notifica &n, int progressivo = 1);

// "123.45" for 12345 cents (a minus sign when negative).
QString Importo(qint64 centesimi);
// Taxable amount, tax and total of the invoice, in cents.
qint64 Imponibile(const Fattura &f);
qint64 Imposta(const Fattura &f);
qint64 Totale(const Fattura &f);

// The document as text (one string of Unicode characters).
QString Testo(const Fattura &f);
// The document as the bytes of its file, in the encoding asked.
QByteArray Byte(const Fattura &f);
// Writes the bytes to the file; false when it cannot be written.
[[nodiscard]] bool Scrivi(const Fattura &f, const QString &percorso);

// An invoice of about the given size in bytes, made by adding lines (and, past
// 20 KB, one attachment of a third of the size); n varies number and texts.
Fattura DiDimensione(qint64 byte, int n = 1);

// The official schemas: the copies in resources/ when present, otherwise the
// reference folder beside the source tree.
QString SchemaFattura();

// An NSO purchase order of a public administration (three lines of service), as the fixture holds it.
QString OrdineNso();
QString SchemaMessaggi();

// Runs "xmllint --nonet --noout --schema <schema> <file>": true when valid;
// otherwise errori holds what xmllint said (or why it could not run).
[[nodiscard]] bool ValidaSchema(const QString &file, const QString &schema, QString *errori = nullptr);

} // namespace FattureDiProva

// Fails the test when the file is not valid against the schema (the invoice
// schema when none is given), with xmllint's messages.
#define VERIFICA_SCHEMA(file)                                                                                          \
    do {                                                                                                               \
        QString errori_;                                                                                               \
        QVERIFY2(FattureDiProva::ValidaSchema((file), FattureDiProva::SchemaFattura(), &errori_),                      \
                 qPrintable(errori_));                                                                                 \
    } while (false)
#define VERIFICA_SCHEMA_MESSAGGI(file)                                                                                 \
    do {                                                                                                               \
        QString errori_;                                                                                               \
        QVERIFY2(FattureDiProva::ValidaSchema((file), FattureDiProva::SchemaMessaggi(), &errori_),                     \
                 qPrintable(errori_));                                                                                 \
    } while (false)
