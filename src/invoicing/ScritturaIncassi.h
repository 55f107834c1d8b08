#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// One collection (a row of Incassi) against an issued document.
struct Incasso
{
    qint32 id = 0; // 0: not stored yet
    qint32 idFatturaEmessa = 0;
    QDate dataIncasso; // invalid: none
    quint8 tipoIncasso = 0;
    QString note;
    QString contoIncasso;
    Currency importo;      // signed as its document
    QDateTime dataSistema; // written with a new collection only
};

// What a collection does to its document's item (FattureEmesse.PartitaChiusa).
enum class ChiusuraPartita {
    Invariata,  // left as it is
    Chiusa,     // closed
    Aperta,     // open
    DalResiduo, // closed when the document's residue after the write is exactly 0, open otherwise
};

// What Registra wrote.
struct IncassoRegistrato
{
    qint32 id = 0;                     // the collection's row; 0 when the row to change is gone
    std::optional<bool> partitaChiusa; // the item's state written; nullopt: left as it was
};

// The one writer of the collections of the issued documents and of their
// items: every window and run that records or deletes a collection calls
// it, inside a transaction of its own that it opens before and commits after
// (the writer opens none), and passes its own rule for the item. Values are
// bound; an account longer than its field is refused as the data layer
// refuses it (Errore 3163); a database failure throws the data layer's Errore.
// Not through here: the import of the earlier program's collections
// (exchange/ImportazioneTirpel), which writes them in bulk, by its own
// statement, into the collections it has emptied.
class ScritturaIncassi
{
public:
    // The residue of a row of FattureEmesse, in SQL over that table: its
    // amount with its sign (a document without a sign or an amount counts as
    // an invoice of 0) less the sum of its collections. A constant, so that
    // the statements of other folders can be built from it at start-up.
    static constexpr char Residuo[] =
        "IFNULL(FattureEmesse.Importo, 0) * (CASE WHEN FattureEmesse.SegnoMovimento < 0 THEN -1 ELSE 1 END) - "
        "COALESCE((SELECT SUM(Incassi.Importo) FROM Incassi WHERE Incassi.IDFatturaEmessa = FattureEmesse.ID), 0)";

    explicit ScritturaIncassi(tqGestioneTabelle::Connessione &connessione);

    // Stores the collection: a new row when its id is 0 (with its
    // dataSistema), else the row of that id; then sets the document's item
    // as chiudiPartita says. A row to change that is gone writes nothing.
    IncassoRegistrato Registra(const Incasso &incasso, ChiusuraPartita chiudiPartita);

    // Deletes the collection (one gone already is no error), then sets the
    // item of its document idFatturaEmessa as chiudiPartita says. Returns the
    // state written (nullopt: left as it was).
    std::optional<bool> Elimina(qint32 idIncasso, qint32 idFatturaEmessa, ChiusuraPartita chiudiPartita);

    // Sets the document's item as the rule says; the state written (nullopt: left as it was).
    std::optional<bool> ScriviPartita(qint32 idFatturaEmessa, ChiusuraPartita regola);

    // The residue of the document (0 when it is gone).
    Currency ResiduoDocumento(qint32 idFatturaEmessa);

private:
    tqGestioneTabelle::Connessione &m_c;
};
