#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tqGestioneTabelle {
class Connessione;
}

// What the batch print window reads of the company database: the newest year
// and the year's range of numbers it proposes, the documents of a year, and
// the documents a batch prints, in print order. One kind of document at a
// time: issued invoices, issued credit notes or the open pro-formas. Every
// value is bound; nothing is written. Errors of the database throw Errore.
namespace SelezioneStampaFatture {

// The kind of document, fixed by the window's two flags.
struct TipoDocumenti
{
    bool lEmessa = true; // FattureEmesse; false: FattureProForma
    bool lNC = false;    // credit notes (issued documents only)

    // "Emesse" or "ProForma": the table is "Fatture" followed by it.
    QString cSuffissoTabella;
    // The field of ImportiDaFatturare that links a line to the document.
    QString cCampoCollegamento;
    // Added to captions and messages: "" or " pro-forma aperte".
    QString cSuffissoTitolo;
    // The kind given to the number's suffix: 1 invoices and pro-formas, -1 credit notes.
    int nSegno = 1;

    QString Tabella() const { return QStringLiteral("Fatture") + cSuffissoTabella; }
    bool NoteCredito() const { return lEmessa && lNC; }
    // The numbering list is offered for invoices only.
    bool ConNumerazioni() const { return lEmessa && !lNC; }
};
TipoDocumenti Tipo(bool lEmessa, bool lNC);

// The rows of the numbering list (invoices only), in order.
const QStringList &RigheNumerazione();
// The first row that the batch cannot print (its documents go out as e-invoices).
inline constexpr int PrimaRigaSoloElettronica = 3;

// The series (Sezionale) a row of the numbering list selects: row 0 (and no
// row) every series below 6; the other rows one series each.
struct CondizioneSezionale
{
    bool lMinoreDi = true; // Sezionale < nValore; false: Sezionale = nValore
    int nValore = 6;
};
CondizioneSezionale Sezionale(int nRiga);

// What the batch prints.
struct Parametri
{
    int nAnno = 0;
    int nRigaNumerazione = 0;   // issued documents only (credit notes always print every series below 6)
    std::optional<qint64> nDal; // first number
    std::optional<qint64> nAl;  // last number
    QString cGruppo;            // the customers' group (Rubrica.CodGruppo); "" every customer
    bool lAlfabetico = true;    // by the customers' search key; false: by number
};

// One document of a batch.
struct DocumentoLotto
{
    qint32 nId = 0;
    // Cassa1, Cassa2, RitenutaAcconto or AltraRitenuta is not 0 (a missing one counts as 0).
    bool lConRitenute = false;
    bool operator==(const DocumentoLotto &) const = default;
};

class Archivio
{
public:
    explicit Archivio(std::shared_ptr<tqGestioneTabelle::Connessione> db);

    // The year of the newest document of the kind (issued documents: of the
    // row's series); none when the kind has no dated document.
    std::optional<int> AnnoRecente(const TipoDocumenti &tipo, int nRigaNumerazione = 0);

    // The numbers of the first and of the last document of the year, in
    // number order (then date); none when the year has no document.
    struct Intervallo
    {
        qint64 nPrimo = 0;
        qint64 nUltimo = 0;
    };
    std::optional<Intervallo> IntervalloAnno(const TipoDocumenti &tipo, int nAnno, int nRigaNumerazione = 0);

    // How many documents of the kind the year has (issued documents: of the row's series).
    int DocumentiAnno(const TipoDocumenti &tipo, int nAnno, int nRigaNumerazione = 0);

    // The documents of the batch, in print order. A document whose customer
    // is missing is kept (it sorts first in the alphabetical order) unless a
    // group is asked for. The alphabetical order has one key, the customers'
    // search key: the documents of one customer come as the database gives them.
    std::vector<DocumentoLotto> Selezione(const TipoDocumenti &tipo, const Parametri &p);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_db;
};

} // namespace SelezioneStampaFatture
