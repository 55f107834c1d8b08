/*
 * Lets the user pick a month archive and keeps the choice in HubSdi. InizializzaForm starts from
 * the folder stored there; SchedaConferma and MenuComando write the current one back. A folder
 * that is not empty has to pass VerificaStruttura first, in SchedaValidate or in MenuComando
 * itself.
 */
#include "sdihub/frmSelezionaArchivioSdI.h"

#include "framework/tqExplorerBar.h"
#include "sdihub/HubSdi.h"

frmSelezionaArchivioSdI::frmSelezionaArchivioSdI(QWidget *parent)
    : FinestraMeseArchivio(QStringLiteral("frmSelezionaArchivioSdI"), QStringLiteral("Seleziona Archivio SdI"),
                           ArchivioMensileHub::VoceZeroSelezione, parent)
{
}

frmSelezionaArchivioSdI::~frmSelezionaArchivioSdI() = default;

void frmSelezionaArchivioSdI::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraMeseArchivio::InizializzaForm(cDatabase, nInput);
    // Has to follow the base call, so that any database name the base leaves is dropped.
    cDatabase.clear();
    m_cartella = HubSdi::ArchivioSdISelezionato();
}

void frmSelezionaArchivioSdI::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo == tqFrame::TuttaLaScheda && !m_cartella.isEmpty() && !VerificaStruttura())
        Annulla = true;
}

void frmSelezionaArchivioSdI::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    HubSdi::ImpostaArchivioSdISelezionato(m_cartella);
}

void frmSelezionaArchivioSdI::MenuComando(qint32 &nTipo, QString &, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Menu)
        return;
    // A menu command does its own check here and is cancelled when it fails, which leaves the
    // stored choice as it was.
    if (!m_cartella.isEmpty() && !VerificaStruttura()) {
        AnnullaComando = true;
        return;
    }
    HubSdi::ImpostaArchivioSdISelezionato(m_cartella);
}
