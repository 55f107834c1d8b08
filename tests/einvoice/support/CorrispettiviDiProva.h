#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Daily-receipts documents written by the tests, in the usual form (blocks
// "Riepilogo") and in the DatiDC form (blocks "DettaglioDocCom"). Amounts and
// rates are texts as they stand in the file ("22.00"), so that a test can
// write one that is not a number; an empty text leaves the element out.
namespace CorrispettiviDiProva {

struct Blocco
{
    QString aliquota;
    QString imposta;
    QString ammontare;
    QString resi = QStringLiteral("0.00");    // usual form only
    QString annulli = QStringLiteral("0.00"); // usual form only
    QString imponibile;                       // DatiDC form only
    bool ventilazione = false;                // usual form only
};

// A block of the usual form.
Blocco Riepilogo(const char *aliquota, const char *imposta, const char *ammontare, const char *resi = "0.00",
                 const char *annulli = "0.00");

// A usual-form document of the day (yyyy-mm-dd) of the cash register RT 96ABC000001.
QByteArray Usuale(const QString &data, const QString &progressivo, const QList<Blocco> &blocchi);

// A DatiDC-form document received on the day (yyyy-mm-dd), VAT number partitaIva.
QByteArray DatiDC(const QString &data, const QString &partitaIva, const QList<Blocco> &blocchi);

} // namespace CorrispettiviDiProva
