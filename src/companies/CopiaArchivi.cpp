#include "companies/CopiaArchivi.h"

#include "common/Impostazioni.h"
#include "common/Percorsi.h"
#include "companies/ArchivioAziende.h"
#include "shell/CartellaDati.h"
#include "shell/Edizione.h"

#include <QDir>
#include <QFileInfo>

namespace CopiaArchivi {

QString CartellaOrigine()
{
    const QString dati = tqGestioneTabelle::Percorso(tqGestioneTabelle::PercorsoArchivi);
    if (dati.isEmpty())
        return QString();
    QString origine = MainModulo::CartellaGenitoreArchivi(dati);
    while (origine.size() > 1 && origine.endsWith(QLatin1Char('/')))
        origine.chop(1);
    return origine;
}

QString CartellaCopia(const QString &destinazione, const QDateTime &momento)
{
    QString d = QDir::fromNativeSeparators(destinazione);
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d + QStringLiteral("Archivi.TQ ") + momento.toString(QStringLiteral("yyyy-MM-dd HHmm"));
}

bool DentroOrigine(const QString &origine, const QString &destinazione)
{
    const auto reale = [](const QString &percorso) {
        const QFileInfo info(percorso);
        const QString r = info.canonicalFilePath();
        return QDir::cleanPath(r.isEmpty() ? info.absoluteFilePath() : r);
    };
    const QString o = reale(origine);
    const QString d = reale(destinazione);
    return d == o || d.startsWith(o + QLatin1Char('/'));
}

QString IndirizzoInformazioni()
{
    const QString indirizzo =
        Impostazioni::LeggiTesto(Impostazioni::ChiaveProgramma, ValoreIndirizzoInformazioni).trimmed();
    return indirizzo.isEmpty() ? Edizione::SitoProduttore + QStringLiteral("/public/documenti/CopiaArchiviTQ.htm")
                               : indirizzo;
}

bool Copia(const QString &origine, const QString &copia, QString *errore)
{
    const QFileInfo info(origine);
    if (!info.isDir() || info.isSymLink()) {
        if (errore)
            *errore = QStringLiteral("la cartella '") + origine + QStringLiteral("' non esiste");
        return false;
    }
    if (!ArchivioAziende::CopiaCartella(origine, copia)) {
        if (errore)
            *errore = QStringLiteral("non è stato possibile copiare tutti i file in '") + copia + QLatin1Char('\'');
        return false;
    }
    return true;
}

} // namespace CopiaArchivi
