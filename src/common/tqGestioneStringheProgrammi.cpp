/*
 * Builds and checks short texts for single features, without keeping state. The file name decoder
 * chains the conversion from yyyyddd with the Italian date readers and turns every failure into an
 * empty text, while the base-36 conversion throws and the e-mail check reports to the user.
 */
#include "common/tqGestioneStringheProgrammi.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/tqGestioneDate.h"
#include "common/tqSistema.h"

#include <QStringList>

namespace tqGestioneStringheProgrammi {

QString DataOraNomeFlusso(const QString &cNomeFile)
{
    try {
        const QStringList parti = cNomeFile.split(QLatin1Char('.'));
        // Four parts are enough, so the extension may be missing. "2026032" and "1430" pass
        // through "1/2/2026" and "14.30" and give "01/02/2026 14:30:00".
        if (parti.size() < 4 || parti.at(2).size() != 7 || parti.at(3).size() != 4)
            return QString();
        const QDate data = DateItaliane::LeggiData(tqGestioneDate::DataDaGiuliana(parti.at(2)));
        const QString hhmm = parti.at(3);
        const QTime ora = DateItaliane::LeggiOra(hhmm.left(2) + QLatin1Char('.') + hhmm.right(2));
        if (!data.isValid() || !ora.isValid())
            return QString();
        return DateItaliane::FormatoData(data) + QLatin1Char(' ') + DateItaliane::FormatoOra(ora);
    } catch (...) {
        return QString();
    }
}

QString NumeroInBase36(qint32 nNumero)
{
    // A negative remainder would index before the digit table.
    if (nNumero < 0)
        throw Errore(CodiciErrore::ArgomentoNonValido, QStringLiteral("Chiamata di routine o argomento non validi"),
                     QStringLiteral("tqGestioneStringheProgrammi.NumeroInBase36"));
    static const char cifre[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString r;
    // The body runs at least once, so 0 yields a digit. 1295 gives remainder 35 twice, hence "ZZ".
    do {
        r.prepend(QLatin1Char(cifre[nNumero % 36]));
        nNumero /= 36;
    } while (nNumero > 0);
    return r;
}

bool VerificaEmail(const QString &cEmail)
{
    if (cEmail.isEmpty() || cEmail.contains(QLatin1Char('@')))
        return true;
    tqSistema::Messaggio(QStringLiteral("Email non valida in assenza del carattere '@'"), tqSistema::vbCritical,
                         QString());
    return false;
}

QString TestoNuoviMessaggi(int nNumero)
{
    // Only 1 takes the singular; 0 takes the plural forms.
    const bool uno = nNumero == 1;
    return QString::number(nNumero) + (uno ? QStringLiteral(" nuovo messaggio") : QStringLiteral(" nuovi messaggi")) +
           QStringLiteral(" dal Servizio Assistenza.") + QStringLiteral("\r\n") +
           QStringLiteral("Clicca su Sì (e poi su Messaggi in arrivo) per riceverl") +
           (uno ? QStringLiteral("o") : QStringLiteral("i")) + QStringLiteral(" adesso?");
}

} // namespace tqGestioneStringheProgrammi
