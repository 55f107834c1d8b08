/*
 * Finds a side-menu page, parses it and hands it back with its path, or with the text that says
 * why there is none. The file in the Menu folder wins; the archive is opened when that file is
 * missing. An error raised while unpacking ends as text in the result, so the caller looks at
 * pagina and not for an exception.
 */
#include "framework/CaricamentoPagina.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace tqGestioneTabelle;

namespace CaricamentoPagina {

QString EstraiDaArchivio(const QString &nomePagina)
{
    const QString archivio = Percorso(PercorsoProgramma) + QStringLiteral("Velmorasti.dll");
    if (!QFileInfo::exists(archivio))
        return QString();
    QStringList voci;
    try {
        voci = tqSistema::VociZip(archivio);
    } catch (const Errore &) {
        return QString(); // an archive that cannot be read holds no page
    }
    QString voce;
    // The whole entry name must match, and voce keeps the archive's own spelling, because the
    // returned path is built from it.
    for (const QString &nome : std::as_const(voci)) {
        if (nome.compare(nomePagina, Qt::CaseInsensitive) == 0) {
            voce = nome;
            break;
        }
    }
    if (voce.isEmpty())
        return QString();
    const QString cartella = tqVersioni::CartellaTemp() + QStringLiteral("Velmorasti");
    tqSistema::EstraiZip(cartella, archivio, voce, {1, FileCondivisi::LimitePagina});
    return cartella + QLatin1Char('/') + voce;
}

Esito Carica(const QString &nomePagina)
{
    Esito esito;
    QString percorso = Percorso(PercorsoProgramma) + QStringLiteral("Menu/") + nomePagina;
    bool temporanea = false;
    if (!QFileInfo::exists(percorso)) {
        try {
            percorso = EstraiDaArchivio(nomePagina);
        } catch (const Errore &e) {
            esito.errore = e.Descrizione();
            return esito;
        }
        // Marks an unpacked copy for removal; a page of the Menu folder must outlive the reading.
        temporanea = !percorso.isEmpty();
    }
    if (percorso.isEmpty()) {
        esito.errore = QStringLiteral("Pagina del menu laterale non trovata: %1").arg(nomePagina);
        return esito;
    }
    auto pagina = std::make_unique<PaginaMenu>();
    QString errore;
    const bool letta = pagina->LeggiFile(percorso, &errore);
    // Comes before the outcome is looked at, so that a page that is not valid leaves no copy
    // behind either.
    if (temporanea)
        QFile::remove(percorso);
    if (!letta) {
        esito.errore = QStringLiteral("La pagina del menu laterale %1 non è valida:\n%2").arg(nomePagina, errore);
        return esito;
    }
    esito.pagina = std::move(pagina);
    esito.percorso = percorso;
    return esito;
}

} // namespace CaricamentoPagina
