#pragma once

#include <QString>

// The program's own folder among the user's data
// (<XDG data home>/Zivedirovud Varneto/Velmorasti/, ending in "/"): the
// place, writable by the user, of what the program writes for itself and
// would otherwise leave in the system folder or in the program folder (the
// update log, the menu-search index). Created when missing; "" when it
// cannot be made.
namespace CartellaUtente {

QString Cartella();

} // namespace CartellaUtente
