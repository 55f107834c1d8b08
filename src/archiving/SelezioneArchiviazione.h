#pragma once

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <array>
#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// What the consultation folder and the PDF export take of the issued
// documents: one year, an optional range of numbers and one kind of document;
// the titles and file names each document gets. Values are always bound,
// never spliced into the SQL.
namespace SelezioneArchiviazione {

// The kinds of document, in the order of the window's six boxes.
enum class Filtro { Tutti, PrimaNumerazione, SecondaNumerazione, Integrazione, Integrazione2, NoteCredito };
constexpr int NumeroFiltri = 6;

// The kind the ticked boxes choose: the last ticked in the boxes' order; none
// ticked (or only the first) is every document.
Filtro FiltroScelto(const std::array<bool, NumeroFiltri> &spunte);

struct Selezione
{
    int anno = 0;
    std::optional<qint64> dal = std::nullopt; // the first number; none: from the lowest
    std::optional<qint64> al = std::nullopt;  // the last number; none: up to the highest
    Filtro filtro = Filtro::Tutti;
};

// A number typed in a number box: none when empty or not a whole number.
std::optional<qint64> Numero(const QString &testo);
// A year typed in the year box: none when empty or not a year.
std::optional<int> Anno(const QString &testo);

// True when both numbers are given and the first is above the last: the
// window's warning "(Intervallo Fatture non valido)", which stops nothing.
bool IntervalloNonValido(const Selezione &s);
inline const QString AvvisoIntervallo = QStringLiteral("(Intervallo Fatture non valido)");

// The condition on FattureEmesse (aliased a1) of the selection, with its values.
struct Condizione
{
    QString sql;
    QVariantList parametri;
};
Condizione CondizioneSelezione(const Selezione &s);

// "Saranno esportati " n " file!": the count of the documents selected.
QString TestoConteggio(int n);

// One issued document as the runs take it.
struct DocumentoArchivio
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data;
    qint16 segno = 1;
    int sezionale = 0;
    bool ritenute = false;  // Cassa1, Cassa2 or RitenutaAcconto not 0
    QString ragioneSociale; // "" when the customer is missing
    QString nomeFileFE;     // the name of its e-invoice file; "" when it has none
};

// The titles of the company in line.
struct Titoli
{
    QString fattura;
    QString fatturaSezionale;
    QString notaCredito;
    QString integrazione = QStringLiteral("Fattura di Integrazione");
};
Titoli TitoliAziendaInLinea();

// The title of a document: self-invoices (sign 1, series 6 and above) the
// integration title, other invoices that of their numbering, any other sign
// the credit-note title.
QString TitoloDocumento(const DocumentoArchivio &d, const Titoli &t);

// The file name of a document's PDF in the consultation folder:
// "Fattura N.12 del15-03-2020ALFA SRL.pdf" (the customer's name normalised,
// blanks kept).
QString NomePdfConsultazione(const QString &titolo, const DocumentoArchivio &d);
// ... and of the PDF export: "Fattura n. 12 del 15-03-2020 ALFA SRL.pdf".
QString NomePdfEsportazione(const QString &titolo, const DocumentoArchivio &d);

// A name not yet written by the run: a name met before gets " (" + the
// document's Id + ")" before ".pdf". usati keeps the names written (compared
// without regard to case, as a shared folder may).
QString NomeNonUsato(const QString &nome, qint32 id, QSet<QString> &usati);

// The reads of both windows on the company database.
class LetturaArchiviazione
{
public:
    explicit LetturaArchiviazione(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The year of the latest dated document; none when there is none.
    std::optional<int> AnnoRecente();
    // The lowest and highest number of the year's documents (every kind).
    std::optional<std::pair<qint64, qint64>> NumeriAnno(int anno);
    // Whether the year has documents at all.
    bool DocumentiAnno(int anno);
    // How many documents the selection takes.
    int Conta(const Selezione &s);
    // The documents of the selection by number, then Id, each with its
    // customer's name and the name of its latest e-invoice file: a document
    // sent again after a rejection has a register row per file, and the
    // latest is the one that stands. The latest is the row with a file name
    // created last (DataCreazione), then the highest Id (rows made the same
    // day, or without a date); a rejected send, whose row holds the
    // document's Id negated, never counts.
    QList<DocumentoArchivio> Documenti(const Selezione &s);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};

} // namespace SelezioneArchiviazione
