#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

// One activity of a customer case as the activities grid holds it and the
// case save writes it back (a row of Interventi). Times are "hh.mm" or "".
struct Attivita
{
    qint32 id = 0; // 0: not stored yet
    QDate data;
    QString descrizione;
    QString tecnico;
    QString inizio;
    QString fine;
    Currency importo;
    QString siglaIva; // trimmed
    bool daAddebitare = false;
    qint32 idImportoDaFatturare = 0; // the charge row made from it, 0 none
    qint32 idFatturaEmessa = 0;      // the invoice holding that charge row, 0 none
    bool operator==(const Attivita &) const = default;
};

// The four sums shown on the case card.
struct TotaliAttivita
{
    Currency proMemoria;     // amounts never charged
    Currency prontoAddebito; // to be charged when the case closes
    Currency addebitato;     // in the charge queue
    Currency fatturato;      // on an invoice
    bool operator==(const TotaliAttivita &) const = default;
};

// The rules of the case card and of its activities, without a screen.
namespace ControlliPratiche {

// The priority texts; the position is the stored Priorita.
const QStringList &TestiPriorita();

// A time field checked on leaving: the completed text ("7" -> "07.00", "14"
// and "14." -> "14.00", "" stays), or nothing when refused (three characters
// or more without "." third, four characters, hours above 23, minutes above
// 59, anything but digits around the point).
std::optional<QString> ControllaOra(const QString &testo);

// A key typed into a time field holding testo. tasto is the character's
// code (8 Backspace, 13 Enter, other control codes below 32). The result:
// the field's new text and the key left to the field (0: consumed or
// refused). A printable key that is not a digit is refused, except "." on
// two characters; on one character a digit completes the hours and the
// point ("9" then "3" -> "93.").
struct EsitoTastoOra
{
    QString testo;
    int tasto = 0;
    bool operator==(const EsitoTastoOra &) const = default;
};
EsitoTastoOra FiltraTastoOra(const QString &testo, int tasto);

// The state text of an activity: "" for amount 0, else "pro-memoria", "da
// Addebitare" with the box ticked, "Addebitato" once linked to a charge row,
// "Fatturato" once that row is on an invoice (a later test wins).
QString StatoAttivita(Currency importo, bool daAddebitare, qint32 idImportoDaFatturare = 0, qint32 idFatturaEmessa = 0);
inline QString StatoAttivita(const Attivita &a)
{
    return StatoAttivita(a.importo, a.daAddebitare, a.idImportoDaFatturare, a.idFatturaEmessa);
}

// The four sums of the activities.
TotaliAttivita CalcolaTotali(const std::vector<Attivita> &attivita);

// A time of day "hh.mm" as stored: the time on day 0 (30/12/1899); null for "".
QVariant OraPerArchivio(const QString &ora);
// A stored time of day shown as "hh.mm"; "" for null.
QString OraDaArchivio(const QVariant &valore);

// The phone shown on the case card: groups of three characters, the rest
// after the ninth ("0612345678" -> "061 234 567 8").
QString FormattaTelefono(const QString &telefono);

// The opening moment as the card shows it: "05/03/2024 ore 14.30".
QString TestoApertura(const QDateTime &momento);

// The details fragment of the side menu for a case's subject (escaped);
// it closes the table row only, the page closes the rest.
QString HtmlDettagli(const QString &oggetto);

// "Confermi l'eliminazione dell'attività" + CR LF + description, " del " and the date, trimmed + "?".
QString DomandaEliminaAttivita(const QString &descrizione, const QString &data);
// "Confermi l'eliminazione della pratica" ... from the list's first three columns.
QString DomandaEliminaPratica(const QString &numero, const QString &cliente, const QString &data);
// The transfer question for n activities not yet transferred.
QString DomandaTrasferimento(int n);
// The message after a transfer of n rows.
QString MessaggioTrasferiti(int n);

} // namespace ControlliPratiche
