#pragma once

#include "platform/PostaElettronica.h"

#include <QString>
#include <QStringList>

class QWidget;

// The e-mail that carries Postel files to the postal service: one message,
// its files attached in the order given, shown to the user before it leaves.
// Every Postel window sends through here.
namespace InvioPostel {

PostaElettronica::Messaggio Messaggio(const QString &destinatario, const QString &oggetto, const QString &testo,
                                      const QStringList &allegati);

// Sends it through the program's mail layer; its outcome.
PostaElettronica::Esito Invia(const PostaElettronica::Messaggio &messaggio, QWidget *proprietario);

} // namespace InvioPostel
