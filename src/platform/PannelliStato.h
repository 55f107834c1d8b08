#pragma once

#include <QString>

class QStatusBar;

// The panels of the main window's status bar, reached by their keys ("USER",
// "ACCESSO") from any part of the program. The main window registers its
// status bar when it loads; before that (and after it is gone) writing a
// panel does nothing and reading one gives "" and not visible.
namespace PannelliStato {

inline const QString PannelloUtente = QStringLiteral("USER");
inline const QString PannelloAccesso = QStringLiteral("ACCESSO");

// The bar whose panels are the labels among its children named after their keys.
void RegistraBarra(QStatusBar *barra);

void ImpostaTesto(const QString &chiave, const QString &testo);
QString Testo(const QString &chiave);
void Mostra(const QString &chiave, bool visibile);
bool Visibile(const QString &chiave);

} // namespace PannelliStato
