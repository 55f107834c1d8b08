#pragma once

#include <QString>

// The product's fixed texts: its name, the edition shown under the name and
// in the window title, and the maker's addresses that the links open.
namespace Edizione {

inline const QString NomeProgramma = QStringLiteral("Velmorasti");
inline const QString NomeEdizione = QStringLiteral("Gestione Studi Professionali");
// The edition suffix of the update check.
inline const QString SuffissoEdizione = QStringLiteral("XP");
inline const QString NomeProduttore = QStringLiteral("Zivedirovud Varneto");
inline const QString SitoProduttore = QStringLiteral("https://www.zivedirovudvarneto.it");
inline const QString PostaAssistenza = QStringLiteral("assistenza@zivedirovudvarneto.it");
inline const QString AvvisoDiritti1 = QStringLiteral("Copyright \u00a9 Zivedirovud Varneto.");
inline const QString AvvisoDiritti2 = QStringLiteral("Tutti i diritti riservati.");

// "V E L M O R A S T I - " followed by the edition: the main window's caption,
// which the single-instance guard looks for.
QString TitoloFinestra();

} // namespace Edizione
