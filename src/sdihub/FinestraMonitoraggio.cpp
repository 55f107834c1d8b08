/*
 * Shows the report of the loaded journal row as a page in a browser widget and opens the files it
 * links to. SchedaCarica writes the derived window's Pagina to FilePagina and loads it; a click on
 * a link goes to ApriCollegamento, which decides whether the file may open.
 */
#include "sdihub/FinestraMonitoraggio.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "platform/BrowserPagine.h"
#include "sdihub/HubSdi.h"
#include "shell/ServiziShell.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QUrl>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

FinestraMonitoraggio::FinestraMonitoraggio(const QString &nome, const QString &didascalia, const QString &titoloScheda,
                                           QWidget *parent)
    : FinestraRecord({.nome = nome, .didascalia = didascalia, .larghezza = 11400, .altezza = 7800, .numeroDati = 0},
                     parent),
      m_titoloScheda(titoloScheda)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    corInput0->setWindowTitle(titoloScheda);
    auto *v = new QVBoxLayout(corInput0);
    www = new BrowserPagine(corInput0);
    www->setObjectName(QStringLiteral("www"));
    // Otherwise the browser would follow the link inside www itself, besides emitting the signal.
    www->setOpenLinks(false);
    connect(www, &QTextBrowser::anchorClicked, this, &FinestraMonitoraggio::ApriCollegamento);
    v->addWidget(www);
    CreaFrame();
}

FinestraMonitoraggio::~FinestraMonitoraggio() = default;

void FinestraMonitoraggio::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    nInput = 0;
    cDatabase = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("GestioneSDI");
}

void FinestraMonitoraggio::SchedaCarica(DatiScheda &, qint32 &IDRecord, QString &cIntestazione, quint8 &)
{
    cIntestazione = m_titoloScheda;
    const QString file = FilePagina();
    QFile::remove(file);
    {
        // The old page is removed first because NewOnly refuses a name that still exists. The
        // block closes the file, so its content is on disk before the browser reads it.
        QFile f(file);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            f.write(Pagina(IDRecord).toUtf8());
    }
    www->clear();
    www->setSource(QUrl::fromLocalFile(file));
    www->reload();
}

void FinestraMonitoraggio::ApriCollegamento(const QUrl &indirizzo)
{
    // Only a plain file of the outcome folder.
    const QString cartella = QFileInfo(HubSdi::EsitiFlussi()).canonicalFilePath();
    const QFileInfo f(indirizzo.isLocalFile() ? indirizzo.toLocalFile() : indirizzo.toString());
    // The canonical path resolves ".." and links, and the parent must be the folder itself: with
    // /hub/EsitiFlussi, a.xml in it opens but sub/a.xml does not. A folder that does not exist has
    // an empty canonical path and refuses everything.
    if (cartella.isEmpty() || !f.isFile() || f.isSymLink() || f.canonicalPath() != cartella)
        return;
    (void)MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(f.canonicalFilePath()));
}
