/*
 * Converts dates to and from the form yyyyddd and gives the length of a month. One direction
 * relies on QDate, the other on a month table built on the spot. Input that cannot be converted
 * ends in ErroreConversione, which passes on the name of the procedure that refused it.
 */
#include "common/tqGestioneDate.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneStringhe.h"

#include <QDate>

namespace tqGestioneDate {

namespace {

[[noreturn]] void ErroreConversione(const QString &origine)
{
    throw Errore(CodiciErrore::TipoNonCorrispondente, QStringLiteral("Tipo non corrispondente"), origine);
}

// A whole number written with optional blanks around; throws when it is not one.
int LeggiIntero(const QString &testo, const QString &origine)
{
    bool ok = false;
    const int n = testo.trimmed().toInt(&ok);
    if (!ok)
        ErroreConversione(origine);
    return n;
}

} // namespace

quint8 UltimoGiornoMese(quint8 nMese, qint16 nAnno)
{
    const QDate primo(nAnno, nMese, 1);
    // QDate also accepts years before 1, so these are refused separately.
    if (nAnno < 1 || !primo.isValid())
        ErroreConversione(QStringLiteral("tqGestioneDate.UltimoGiornoMese"));
    return quint8(primo.daysInMonth());
}

QString DataGiuliana(QString &cData)
{
    if (cData.isEmpty())
        cData = DateItaliane::FormatoData(Orologio::Oggi());
    QDate data = DateItaliane::LeggiData(cData);
    // Second try, for a text that carries a time as well; only its date is used.
    if (!data.isValid())
        data = DateItaliane::LeggiDataOra(cData).date();
    if (!data.isValid())
        ErroreConversione(QStringLiteral("tqGestioneDate.DataGiuliana"));
    return QStringLiteral("%1").arg(data.year(), 4, 10, QLatin1Char('0')) +
           tqGestioneStringhe::AllineaADestra(QString::number(data.dayOfYear()), 3, QStringLiteral("0"));
}

QString DataDaGiuliana(const QString &cData)
{
    if (cData.isEmpty())
        return QString();
    const QString origine = QStringLiteral("tqGestioneDate.DataDaGiuliana");
    const int giorno = LeggiIntero(cData.right(3), origine);
    const QString anno = cData.left(4);
    // QDate cannot replace this test, because it takes 2100 as an ordinary year.
    const bool bisestile = LeggiIntero(anno, origine) % 4 == 0;

    const int giorniMese[12] = {31, bisestile ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int fineMese[12];
    int somma = 0;
    for (int i = 0; i < 12; ++i) {
        somma += giorniMese[i];
        fineMese[i] = somma;
    }
    // Must stay before the search below, which has no bound of its own: day 366 of an ordinary
    // year would run past the array.
    if (giorno > fineMese[11])
        return QString();
    int mese = 0;
    // Day 32 is beyond January's end at 31 and stops at February; 32 - 31 then gives day 1.
    while (fineMese[mese] < giorno)
        ++mese;
    const int giornoMese = giorno - (mese == 0 ? 0 : fineMese[mese - 1]);
    return QString::number(giornoMese) + QLatin1Char('/') + QString::number(mese + 1) + QLatin1Char('/') + anno;
}

} // namespace tqGestioneDate
