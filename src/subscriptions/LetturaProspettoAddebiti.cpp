#include "subscriptions/LetturaProspettoAddebiti.h"

#include "common/Connessione.h"
#include "common/DateItaliane.h"
#include "common/Recordset.h"

#include <QDate>

namespace tg = tqGestioneTabelle;

namespace {

// A quantity's amount: value times the service's price, both in
// ten-thousandths, back to ten-thousandths rounded half away from zero.
QString importoQuantita(const QString &mm)
{
    const QString prodotto = QStringLiteral("(Abbonamenti.Importo") + mm + QStringLiteral(" * Programmi.Importo00)");
    return QStringLiteral("CASE WHEN ") + prodotto + QStringLiteral(" >= 0 THEN (") + prodotto +
           QStringLiteral(" + 5000) / 10000 ELSE (") + prodotto + QStringLiteral(" - 5000) / 10000 END");
}

// The aggregate of one month: the month's column is named from its number,
// the days of the month are bound. A date stored with a time is still its day.
QString istruzioneMese(int mese)
{
    const QString mm = QStringLiteral("%1").arg(mese, 2, 10, QLatin1Char('0'));
    return QStringLiteral(
               "SELECT COUNT(Abbonamenti.ID) AS Num, IFNULL(SUM(CASE WHEN IFNULL(Abbonamenti.ImportiManuali, "
               "0) <> 0 THEN Abbonamenti.Importo") +
           mm + QStringLiteral(" ELSE ") + importoQuantita(mm) +
           QStringLiteral(" END), 0) AS TotaleMese FROM Abbonamenti LEFT JOIN Programmi ON "
                          "Abbonamenti.codSiglaProgramma = Programmi.SiglaProgramma WHERE Abbonamenti.Importo") +
           mm +
           QStringLiteral(" <> 0 AND substr(Abbonamenti.DataInizioAssistenza, 1, 10) <= ? AND "
                          "(Abbonamenti.DataFineAssistenza IS NULL OR substr(Abbonamenti.DataFineAssistenza, 1, 10) "
                          ">= ?)");
}

} // namespace

LetturaProspettoAddebiti::LetturaProspettoAddebiti(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

std::array<LetturaProspettoAddebiti::Mese, 12> LetturaProspettoAddebiti::Mesi(int anno) const
{
    std::array<Mese, 12> mesi{};
    for (int m = 1; m <= 12; ++m) {
        const QDate primo(anno, m, 1);
        const QDate ultimo(anno, m, primo.daysInMonth());
        tg::Recordset rs(m_connessione, istruzioneMese(m),
                         {DateItaliane::DataIso(ultimo), DateItaliane::DataIso(primo)});
        if (rs.Eof())
            continue;
        Mese &mese = mesi[size_t(m - 1)];
        mese.conteggio = int(rs.Valore(QStringLiteral("Num")).toLongLong());
        mese.totale = Currency::daGrezzo(rs.Valore(QStringLiteral("TotaleMese")).toLongLong());
    }
    return mesi;
}

LetturaProspettoAddebiti::Stato LetturaProspettoAddebiti::StatoMese(int mese, int anno) const
{
    // 2 when a row is invoiced, 1 when rows are all free, null when none.
    const QVariant stato = m_connessione->Valore(
        QStringLiteral("SELECT MAX(CASE WHEN IFNULL(IDFatturaEmessa, 0) <> 0 THEN 2 ELSE 1 END) FROM "
                       "ImportiDaFatturare WHERE TipoServizio = ? AND InizioPeriodo >= ? AND InizioPeriodo < ?"),
        {mese, DateItaliane::DataIso(QDate(anno, 1, 1)), DateItaliane::DataIso(QDate(anno + 1, 1, 1))});
    if (stato.isNull())
        return Stato::Libero;
    return stato.toInt() == 2 ? Stato::Fatturato : Stato::Generato;
}
