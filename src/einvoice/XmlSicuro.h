#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

struct _xmlDoc;

// The one way the program hands bytes of an outside document to libxml2 (the
// schema check, the viewers): the document comes from anyone, so the parse
// opens nothing on the network, loads no DTD, expands no entity and refuses
// a DOCTYPE outright (no entity can be declared, so none can be expanded or
// fetched); the only files its entity loader serves are the bundled schemas,
// and only while they are compiled. Every fault is kept with its line as an
// Italian sentence, ready for a message (CauseXml), never in libxml2's English.
namespace XmlSicuro {

// Size cap of a document handed to the parse (FatturaPA files and SdI
// notifications stay well below it).
constexpr qint64 LimiteDocumento = 32LL * 1024 * 1024;

// A fault found in a document: its line (0 when none applies) and what is wrong.
struct Difetto
{
    int riga = 0;
    QString descrizione;

    // "Riga 12: ..." (the description alone when there is no line).
    QString Testo() const;
    bool operator==(const Difetto &) const = default;
};

struct LiberaDocumento
{
    void operator()(_xmlDoc *doc) const;
};
using Documento = std::unique_ptr<_xmlDoc, LiberaDocumento>;

// Parses the bytes under the rules above. Returns the document, or null with
// at least one fault in difetti (faults are appended).
Documento Analizza(const QByteArray &dati, QList<Difetto> &difetti);

// The white space alone between elements: kept as text nodes, as written,
// or left out of the tree (a check of element-only content ignores it; the
// text of an element that holds nothing else stays).
enum class Spazi { Tenuti, Tolti };
Documento Analizza(const QByteArray &dati, QList<Difetto> &difetti, Spazi spazi);

// The faults as lines of text, one "Riga n: ..." each.
QStringList Testi(const QList<Difetto> &difetti);

// The message that tells the user why a document cannot be read: a heading
// naming the file (when given) and the faults, one per line.
QString MessaggioDifetti(const QList<Difetto> &difetti, const QString &cNomeFile = QString());

// Used by the schema check of this folder: the parse's own entity loaders.
// Not meant for callers.
namespace Interno {
// While an object lives, libxml2's external entity loader serves only the
// files of the given folder whose names are listed (every other request,
// network or file, is refused); an empty list refuses everything. The loader
// that was set before is set again at the end.
class CaricatoreLimitato
{
public:
    CaricatoreLimitato(const QString &cartella, const QStringList &nomi);
    ~CaricatoreLimitato();
    CaricatoreLimitato(const CaricatoreLimitato &) = delete;
    CaricatoreLimitato &operator=(const CaricatoreLimitato &) = delete;

private:
    QString m_cartellaPrima;
    QStringList m_nomiPrima;
};
} // namespace Interno

} // namespace XmlSicuro
