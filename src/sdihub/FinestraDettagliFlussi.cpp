/*
 * Shows the page of the row loaded from a list by writing it to a file and loading that file into
 * a browser widget. InizializzaForm opens the source into m_fonte, on which the later calls
 * depend. SchedaVisualizza titles the list once, and SchedaCarica asks the derived window for its
 * page and file name.
 */
#include "sdihub/FinestraDettagliFlussi.h"

#include "common/Errore.h"
#include "common/tqSistema.h"
#include "framework/tqExplorerBar.h"
#include "platform/BrowserPagine.h"
#include "sdihub/HubSdi.h"
#include "shell/ServiziShell.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QUrl>
#include <QVBoxLayout>

FinestraDettagliFlussi::FinestraDettagliFlussi(const QString &nome, const QString &didascalia,
                                               const QString &titoloElenco, QWidget *parent)
    : FinestraRecord({.nome = nome, .didascalia = didascalia, .larghezza = 11400, .altezza = 7800, .numeroDati = 0},
                     parent),
      m_titoloElenco(titoloElenco)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *v = new QVBoxLayout(corInput0);
    www = new BrowserPagine(corInput0);
    www->setObjectName(QStringLiteral("www"));
    v->addWidget(www);
    CreaFrame();
}

// The month's connection goes with the window; another window's stays open.
FinestraDettagliFlussi::~FinestraDettagliFlussi() = default;

void FinestraDettagliFlussi::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    nInput = 0;
    const QString mese = HubSdi::ArchivioSdISelezionato();
    try {
        m_fonte = DettagliFlussiHub::ApriFonte(mese);
    } catch (const Errore &e) {
        // The month's database cannot be read: the list says so too.
        m_fonte = {};
        // The reset source has no connection, which SchedaCarica checks before it asks for a page.
        // The folders are still filled in, so the database path built below names the chosen
        // month.
        m_fonte.cartellaMese = mese;
        m_fonte.cartellaDatabase = mese;
        Segnala(e);
    }
    cDatabase = m_fonte.cartellaDatabase + QStringLiteral("GestioneSDI");
    setWindowTitle(m_fonte.prefisso + windowTitle());
    if (auto *scheda = findChild<QWidget *>(QStringLiteral("corInput0")))
        scheda->setWindowTitle(m_fonte.prefisso + scheda->windowTitle());
    // Held for the first SchedaVisualizza, which uses it once and clears it.
    m_prefissoElenco = m_fonte.prefisso;
}

void FinestraDettagliFlussi::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    // The first view: the list's title, with the month's name before it.
    if (m_titoloDato)
        return;
    m_titoloDato = true;
    if (auto *elenco = findChild<QWidget *>(QStringLiteral("dbgElenco")))
        elenco->setProperty("Tag", m_prefissoElenco + m_titoloElenco);
    m_prefissoElenco.clear();
}

void FinestraDettagliFlussi::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &, quint8 &)
{
    // Without a connection Pagina is not called and an empty text is written instead.
    const QString file =
        DettagliFlussiHub::ScriviPagina(NomePagina(), m_fonte.connessione ? Pagina(IDRecord) : QString());
    www->clear();
    www->setSource(QUrl::fromLocalFile(file));
    // The file name does not depend on the row, so the address can be the same as before; reload
    // makes the browser read the new content.
    www->reload();
}

bool FinestraDettagliFlussi::ApriFile(const QString &percorso, bool &AnnullaComando)
{
    const QFileInfo info(percorso);
    if (percorso.isEmpty() || !info.isFile()) {
        tqSistema::Messaggio(DettagliFlussiHub::MessaggioFileNonTrovato, tqSistema::vbOKOnly, QString());
        AnnullaComando = true;
        return false;
    }
    (void)MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(info.absoluteFilePath()));
    // True means that the file was there and was handed over; the result of opening it is not
    // looked at.
    return true;
}
