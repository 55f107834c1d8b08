#pragma once

#include "mail/mMacroEMail.h"

// The screen side of a merge's e-mail run, shared by the windows that start
// one: the message box and the wait window that answer the run, and the
// message that says why the run stopped.
namespace DialogoEMailUnione {

mMacro::Interlocutore Interlocutore();

// Tells why the copy stopped the run, if it did.
void SegnalaFermata(const mMacro::ContestoEMail &c);

} // namespace DialogoEMailUnione
