#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tqGestioneTabelle {
class Connessione;
}

// The list of documents of a date range: issued invoices and credit notes of
// the ordinary series (documents mode) or pro-forma invoices (pro-forma
// mode), with what was collected or invoiced against each.
namespace ElencoFatture {

// The choice of the card's "Seleziona" list, in its order.
enum class Opzione { Tutti = 0, Chiusi = 1, Aperti = 2 };

// The window's caption, which is also the card's and the list's title.
QString Didascalia(bool lEmessa);
// The three texts of the "Seleziona" list.
QStringList Opzioni(bool lEmessa);
// The ten column headings of the printed list.
QStringList IntestazioniStampa(bool lEmessa);
// The ten column headings of the export.
QStringList IntestazioniEsportazione(bool lEmessa);
// An amount as a plain number of the export: Italian decimal comma, no
// thousands separator, no trailing zeros ("1234,5", "-80", "0").
QString NumeroSemplice(const Currency &importo);

} // namespace ElencoFatture

// What the list's card asks for.
struct FiltroElencoFatture
{
    bool lEmessa = true; // issued documents; false: pro-formas
    QDate dal;           // required
    QDate al;            // invalid: no upper bound
    ElencoFatture::Opzione opzione = ElencoFatture::Opzione::Tutti;
    QString gruppo; // the customers' group code; "" every customer
};

// One listed document. The amounts carry the row's sign already (a credit
// note's are negated), as they are printed and totalled.
struct DocumentoElenco
{
    qint32 id = 0;
    QString numero; // NumeroDocumento followed by the series' tail
    QDate data;
    QString ragioneSociale;
    qint16 segno = 1; // SegnoMovimento in the documents mode, always 1 for pro-formas
    Currency imponibile;
    Currency iva;
    Currency altriAddebiti;
    Currency ritenuta;
    Currency importo;
    // Documents: collected (as stored, no sign) and residual (importo minus
    // collected). Pro-formas: the charge rows invoiced (IDFatturaEmessa above
    // 0) and still to invoice (IDFatturaEmessa 0); a row without a link
    // (Null) counts in neither.
    Currency colonna9;
    Currency colonna10;
};

// Reads the list from a company database. Dates, the group code and ids are
// bound values; every query is read to its end before the function returns,
// so a failure leaves nothing open and the next reading runs afresh.
class SelezioneElencoFatture
{
public:
    explicit SelezioneElencoFatture(std::shared_ptr<tqGestioneTabelle::Connessione> connessione);

    // The earliest and the latest DataDocumento of the table's documents of
    // series below 6; nothing when it has none.
    std::optional<std::pair<QDate, QDate>> DateProposte(bool lEmessa);

    // The documents of series below 6 that the filter keeps, whose customer
    // code names a customer, by date, then number. Throws Errore when a query
    // cannot run: nothing is returned in part.
    QList<DocumentoElenco> Leggi(const FiltroElencoFatture &filtro);

private:
    std::shared_ptr<tqGestioneTabelle::Connessione> m_connessione;
};
