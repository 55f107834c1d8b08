#pragma once

#include "platform/cClientFtp.h"

#include <QString>
#include <QStringList>

// The connection test of an FTP exchange (the intermediary's, the support
// service's), and the causes of a failed FTP command in the words the user
// reads. Every command is waited for with the event loop running.
namespace VerificaFtp {

// The values of a session: host ("name" or "name:port"), user, password and
// the base folder ("" the login folder, otherwise ending in "/").
struct Accesso
{
    QString cServer;
    QString cUtente;
    QString cPassword;
    QString cCartellaBase;
};

// Logs in and moves into base folder + each folder in turn; "" when all
// went well, else what failed (Causa), at the first failure.
QString Verifica(const Accesso &accesso, const QStringList &cartelle,
                 const cClientFtp::Opzioni &opzioni = cClientFtp::Opzioni::DaImpostazioni());

// What a command's result (cClientFtp's AsyncResultStatus) means, without
// a final stop: "accesso rifiutato dal server: utente o password non
// accettati", "cartella DatiVersoClienti/DatiServizio non trovata sul
// server", ... cCartella: the folder the command moved into, as the user
// knows it ("" when the command moved into none).
QString Causa(int nEsito, const QString &cServer, const QString &cCartella = QString());

} // namespace VerificaFtp
