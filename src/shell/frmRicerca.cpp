/*
 * Runs a menu search and shows its result as a page of links, handing the chosen key back in
 * cMenu. The text comes from the main window's search box at construction, and ImpostaTestoRicerca
 * can replace it before the search. The first showEvent starts EseguiRicerca; a click then reaches
 * collegamento, which stores the key and accepts the dialog.
 */
#include "shell/frmRicerca.h"

#include "common/CauseErrori.h"
#include "common/Codifiche.h"
#include "common/Errore.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "shell/Edizione.h"
#include "shell/RicercaMenu.h"
#include "shell/frmMain.h"

#include <QFile>
#include <QLineEdit>
#include <QSaveFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

frmRicerca::frmRicerca(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmRicerca"));
    setWindowTitle(QStringLiteral("Trova Menù"));
    m_webRicerca = new QTextBrowser(this);
    m_webRicerca->setObjectName(QStringLiteral("webRicerca"));
    // The browser must not follow links itself: anchorClicked is still emitted, and collegamento
    // alone decides what a click does.
    m_webRicerca->setOpenLinks(false);
    m_webRicerca->setOpenExternalLinks(false);
    connect(m_webRicerca, &QTextBrowser::anchorClicked, this, &frmRicerca::collegamento);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->addWidget(m_webRicerca);

    resize(Twip::Pixel(this, 10530, 5640));

    if (frmMain *f = frmMain::Istanza())
        if (auto *casella = f->findChild<QLineEdit *>(QStringLiteral("txtRicerca")))
            m_testo = casella->text();
}

QString frmRicerca::FilePagina()
{
    return tqVersioni::CartellaTemp() + Edizione::NomeProgramma + QStringLiteral(".htm");
}

void frmRicerca::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // EseguiRicerca sets the flag, so a search run by hand before the first showing is not
    // repeated here.
    if (!m_eseguita)
        EseguiRicerca();
}

void frmRicerca::EseguiRicerca()
{
    m_eseguita = true;
    cMenu.clear();
    m_testo = RicercaMenu::TagliaTestoRicerca(m_testo);
    if (frmMain *f = frmMain::Istanza())
        if (auto *casella = f->findChild<QLineEdit *>(QStringLiteral("txtRicerca")))
            casella->setText(m_testo);

    QString pagina;
    try {
        pagina = RicercaMenu::PaginaRicerca(m_testo).testo;
    } catch (const std::exception &e) {
        tqSistema::Messaggio(CauseErrori::Eccezione(e), tqSistema::vbExclamation, windowTitle());
        // A failed search still yields a page, which is written and shown below like any other.
        pagina = QStringLiteral("Nessuna corrispondenza trovata!");
    }

    // The page, in the code page of the system's pages, in the temporary folder.
    const QString file = FilePagina();
    // Once the old page is gone, a failed write leaves no file to read back, and the text in
    // memory is shown instead of an earlier result.
    QFile::remove(file);
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(Codifiche::aWindows1252(pagina));
        (void)f.commit();
    }
    QFile letto(file);
    m_webRicerca->setHtml(letto.open(QIODevice::ReadOnly) ? Codifiche::daWindows1252(letto.readAll()) : pagina);
}

void frmRicerca::collegamento(const QUrl &indirizzo)
{
    const QString testo = indirizzo.toString();
    const qsizetype cancelletto = testo.indexOf(QLatin1Char('#'));
    // A link without "#" is ignored and the window stays open. Otherwise the key is what follows
    // the first "#": "#M1" gives "M1".
    if (cancelletto < 0)
        return;
    cMenu = testo.mid(cancelletto + 1);
    accept();
}
