/*
 * Composes the payment code and the number suffix of documents. The code is pure arithmetic on its
 * arguments. For the suffix, CodaNumeroDocumento reads the series from the document's row and
 * CodaNumeroSezionale receives it; both pass through codaDaAzienda, which fetches the company's
 * three suffixes, and CodaNumero, which composes and trims the text.
 */
#include "database/CodicePagamento.h"

#include "common/Errore.h"
#include "common/tqGestioneTabelle.h"

namespace mDittaInLinea {

namespace {

// The last n characters of fill characters followed by the value.
QString ultime(qint64 valore, int n)
{
    // Padding fills short values and right() cuts long ones: with n = 4, 17 gives "0017" and 12345
    // gives "2345".
    return QString::number(valore).rightJustified(n, QLatin1Char('0'), false).right(n);
}

// Remainders run from 0 to 92, so two digits always hold them.
constexpr int ModuloControllo = 93;

} // namespace

QString CalcolaCodiceIncasso(const QDate &dData, qint32 nNumero, qint32 nCodiceCliente)
{
    // A four-digit year keeps the base at sixteen digits, and a negative value would put a minus
    // sign among them.
    if (!dData.isValid() || dData.year() < 1000 || dData.year() > 9006 || nNumero < 0 || nCodiceCliente < 0)
        throw Errore(CodiciErrore::ArgomentoNonValido,
                     QStringLiteral("Codice incasso non calcolabile: data, numero o codice cliente non validi."),
                     QStringLiteral("CalcolaCodiceIncasso"));
    const QString base = QString::number(dData.year()) + ultime(dData.month(), 2) + ultime(dData.day(), 2) +
                         ultime(nNumero, 4) + ultime(nCodiceCliente, 4);
    // Sixteen digits: below 2^63, held exactly.
    const qint64 controllo = base.toLongLong() % ModuloControllo;
    // For 5/3/2024, number 12345, customer 123 the base is 2024030523450123, the remainder 15 and
    // the code "202403052345012315".
    return base + ultime(controllo, 2);
}

namespace {

// The suffix as the company's suffixes compose it, blanks and all.
QString codaComposta(int nSezionale, qint16 nSegno, const QString &cCoda, const QString &cCoda2, const QString &cCoda3)
{
    // Tested before the series: a credit note takes cCoda3 even in an integration series.
    if (nSegno != 1)
        return QLatin1Char(' ') + cCoda3;
    // Series 6 to 10 and 16 use the first suffix, 11 to 15 and 17 the second.
    switch (nSezionale) {
    case 6:
        return cCoda + QStringLiteral("/TD16");
    case 7:
        return cCoda + QStringLiteral("/TD17");
    case 8:
        return cCoda + QStringLiteral("/TD18");
    case 9:
        return cCoda + QStringLiteral("/TD19");
    case 10:
        return cCoda + QStringLiteral("/TD20");
    case 11:
        return cCoda2 + QStringLiteral("/TD16");
    case 12:
        return cCoda2 + QStringLiteral("/TD17");
    case 13:
        return cCoda2 + QStringLiteral("/TD18");
    case 14:
        return cCoda2 + QStringLiteral("/TD19");
    case 15:
        return cCoda2 + QStringLiteral("/TD20");
    case 16:
        return cCoda + QStringLiteral("/TD28");
    case 17:
        return cCoda2 + QStringLiteral("/TD28");
    case 1:
        return QLatin1Char(' ') + cCoda2;
    // Also takes series 0, which a Null field gives, and 2 to 5.
    default:
        return QLatin1Char(' ') + cCoda;
    }
}

} // namespace

QString CodaNumero(int nSezionale, qint16 nSegno, const QString &cCoda, const QString &cCoda2, const QString &cCoda3)
{
    // The number ends where the suffix does: an empty suffix adds nothing,
    // not the blank that would part it from the number.
    QString coda = codaComposta(nSezionale, nSegno, cCoda, cCoda2, cCoda3);
    // Only the end is trimmed: " /A " becomes " /A", keeping the blank that parts it from the
    // number.
    qsizetype fine = coda.size();
    while (fine > 0 && coda.at(fine - 1) == QLatin1Char(' '))
        --fine;
    coda.truncate(fine);
    return coda;
}

namespace {

QString codaDaAzienda(int nSezionale, const QString &cTabellaAzienda, qint16 nSegno)
{
    // Reads whatever row is current, so the caller must have positioned the recordset.
    tqGestioneTabelle::Recordset &azienda = tqGestioneTabelle::TabelleAperte(cTabellaAzienda);
    return CodaNumero(nSezionale, nSegno, azienda[QStringLiteral("Coda")].Testo(),
                      azienda[QStringLiteral("Coda2")].Testo(), azienda[QStringLiteral("Coda3")].Testo());
}

} // namespace

QString CodaNumeroDocumento(const QString &cTabellaDocumento, const QString &cTabellaAzienda, qint16 nSegno)
{
    tqGestioneTabelle::Recordset &documento = tqGestioneTabelle::TabelleAperte(cTabellaDocumento);
    const int sezionale = int(documento[QStringLiteral("Sezionale")].Intero());
    return codaDaAzienda(sezionale, cTabellaAzienda, nSegno);
}

QString CodaNumeroSezionale(quint8 nSezionale, const QString &cTabellaAzienda, qint16 nSegno)
{
    // Only blanks are removed, as the suffix is typed.
    QString coda = codaDaAzienda(nSezionale, cTabellaAzienda, nSegno);
    // Drops the blank that ordinary series put in front: " /B" becomes "/B". The size check ends
    // the loop on an empty suffix.
    qsizetype inizio = 0;
    while (inizio < coda.size() && coda.at(inizio) == QLatin1Char(' '))
        ++inizio;
    qsizetype fine = coda.size();
    while (fine > inizio && coda.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return coda.mid(inizio, fine - inizio);
}

} // namespace mDittaInLinea
