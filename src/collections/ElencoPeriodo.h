#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>
#include <utility>

class cMotoreStampa;

namespace tqGestioneTabelle {
class Connessione;
}

// What the printed lists of the collections share, without a screen: the
// date range of their card, its SQL condition, the job's document title,
// the texts of amounts and dates, the suffix of a document's number and the
// export written row by row under one heading row.
namespace ElencoPeriodo {

// A range of dates: the start is required, an invalid end leaves the range
// open upwards.
struct Periodo
{
    QDate dal{};
    QDate al{};
};

// Appends " AND <campo> >= ?" and, with an end, " AND <campo> < ?" (the day
// after the end, so that a date stored with a time of day falls within its
// day) with their ISO values bound. campo is the program's own column name.
void Condizione(const QString &campo, const Periodo &periodo, QString &sql, QVariantList &parametri);

// The earliest and the latest value of a date column of a table (the
// program's own names; dove an optional condition of constants); nothing
// when the table has no date there.
std::optional<std::pair<QDate, QDate>> Estremi(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione,
                                               const QString &tabella, const QString &campo,
                                               const QString &dove = QString());

// The job's document title: the caption followed by the company's code,
// upper-cased with only letters and digits kept, at most 52 characters.
QString TitoloDocumento(const QString &didascalia, const QString &codiceAzienda);

// The title of a list: testo, " dal ", the start and " al ", the end as typed
// ("" leaves it ending in " al ").
QString Titolo(const QString &testo, const QString &dal, const QString &al);

// "#,##0.00".
QString Importo(const Currency &importo);
// An amount of the export: no thousands separator, a decimal comma ("1234,5", "-80", "0").
QString ImportoEsportazione(const Currency &importo);
// "dd/mm/yyyy"; "" for none.
QString Data(const QDate &data);

// The company's suffixes of document numbers (DatiStudio.Coda, Coda2, Coda3).
struct CodeNumero
{
    QString coda, coda2, coda3;

    // The suffix after the number of a document of that series and sign.
    QString Di(int sezionale, qint16 segno) const;
};
CodeNumero LeggiCode(const std::shared_ptr<tqGestioneTabelle::Connessione> &connessione);

// The rows of a job's export: the heading row is written before the first
// row, once, whatever the number of rows.
class Esportazione
{
public:
    Esportazione(cMotoreStampa &stampa, QStringList intestazioni);
    void Riga(const QStringList &celle);

private:
    void scrivi(const QStringList &celle);

    cMotoreStampa &m_stampa;
    QStringList m_intestazioni;
    bool m_intestazioneScritta = false;
};

} // namespace ElencoPeriodo
