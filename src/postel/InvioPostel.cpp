/*
 * Builds a mail message from plain values, with attachments in list order and confirmation before
 * sending switched on, then hands it to the mail layer and returns that layer's outcome unchanged.
 */
#include "postel/InvioPostel.h"

namespace InvioPostel {

PostaElettronica::Messaggio Messaggio(const QString &destinatario, const QString &oggetto, const QString &testo,
                                      const QStringList &allegati)
{
    PostaElettronica::Messaggio m;
    m.cDestinatario = destinatario;
    m.cOggetto = oggetto;
    m.cTesto = testo;
    for (const QString &percorso : allegati)
        m.allegati.append({percorso, QString()});
    m.lConfermaInvio = true;
    return m;
}

PostaElettronica::Esito Invia(const PostaElettronica::Messaggio &messaggio, QWidget *proprietario)
{
    return PostaElettronica::Invia(messaggio, proprietario);
}

} // namespace InvioPostel
