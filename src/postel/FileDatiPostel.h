#pragma once

#include "common/Currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The data file of a slip mailing: a worksheet whose first row holds the
// headings and each further row one invoice (addressee, amount to collect,
// payment code, due date, the invoice's own texts), in the standard layout
// (27 columns) or the ZOV layout (20 to 26: the line-text columns that no
// invoice of the batch fills are left out). Pure functions of the values
// read; the worksheet itself is written by the print engine's export. Every
// cell is one line: a stored line break or tab is a blank (FilePostel::UnaRiga).
namespace FileDatiPostel {

enum class Tracciato { Standard, Zov };

// The line texts of an invoice are cut into pieces of at most this many
// characters; each invoice keeps its first six pieces.
int LimiteRiga(Tracciato t);
constexpr int PezziPerFattura = 6;

// A charge row of the invoice, in the order of OrdineRighe.
struct RigaFattura
{
    QString testo{}; // RigaInFattura
    bool richiestaQuantita = false;
    Currency quantita{};
    Currency importoUnitario{};
};

// An invoice of the batch with its customer's postal address (empty texts
// where nothing is stored).
struct FatturaDati
{
    qint32 id = 0;
    qint64 numero = 0;
    QDate data{};
    qint64 codRubrica = 0;
    QString titoloCortesia{};
    QString ragioneSociale{};
    QString codiceFiscale{};
    QString indirizzo{};
    QString cap{};
    QString comune{};
    QString provincia{};
    Currency importo{};
    Currency imponibile{};
    Currency iva{};
    QString codiceIncasso{};
    QList<RigaFattura> righe{};
};

// The text cut into pieces of at most limite characters: a piece cut at a
// blank ends with it; an unbroken run longer than limite is one piece; an
// empty text gives none.
QStringList SpezzaRigaFattura(const QString &testo, int limite);

// The pieces of an invoice's line texts (each text on one line first): each text's pieces, then, for a row
// that asks for a quantity, "(n. <q> x Euro <price>)" as a piece of its own;
// the first six only.
QStringList PezziFattura(const QList<RigaFattura> &righe, int limite);

// "#0.00" with the decimal comma.
QString Importo(Currency c);

// The number of line-text columns the ZOV file of these invoices carries:
// the most pieces any of them keeps (0 to 6).
int ColonneRigheZov(const QList<FatturaDati> &fatture);
// The same from the pieces of each invoice (PezziFattura at the ZOV limit),
// cut once for the batch and handed to Celle.
int ColonneRigheZov(const QList<QStringList> &pezzi);

// The headings of the layout, and whether each column holds a number (the
// export declares them so). For ZOV, righeZov is the count of line-text
// columns kept (ColonneRigheZov).
QStringList Intestazioni(Tracciato t, int righeZov = PezziPerFattura);
QList<bool> ColonneNumeriche(Tracciato t, int righeZov = PezziPerFattura);

// The cells of one invoice, in column order. scadenza: the due date as typed
// (standard layout) / the date (ZOV: dd/mm/yyyy).
QStringList Celle(Tracciato t, const FatturaDati &f, const QString &scadenzaTestuale, const QDate &scadenza,
                  int righeZov = PezziPerFattura);
// The same with the invoice's pieces cut already (PezziFattura of its rows at the layout's limit).
QStringList Celle(Tracciato t, const FatturaDati &f, const QStringList &pezzi, const QString &scadenzaTestuale,
                  const QDate &scadenza, int righeZov = PezziPerFattura);

} // namespace FileDatiPostel
