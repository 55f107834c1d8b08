/*
 * Shows the HTML help pages in a single window. MostraGuida gets from FilePagina a path inside the
 * folder of the pages, tries to open the file, and only then creates or reuses the window and
 * loads the page. The window deletes itself when closed; the QPointer held by finestra() then
 * turns null, and the next call builds a new window.
 */
#include "platform/cGuidaInLinea.h"

#include "common/FileCondivisi.h"
#include "common/tqSistema.h"
#include "platform/BrowserPagine.h"
#include "platform/PulsantiDialogo.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

class frmGuida : public QDialog
{
public:
    frmGuida() : QDialog(nullptr, Qt::Window)
    {
        setObjectName(QStringLiteral("frmGuida"));
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Guida"));
        m_testo = new BrowserPagine(this);
        m_testo->setObjectName(QStringLiteral("txtGuida"));
        // Pages of the help only: addresses outside it go to the desktop's browser.
        m_testo->setOpenExternalLinks(true);
        QDialogButtonBox *pulsanti = PulsantiDialogo::CreaChiudi(this);
        connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::close);
        // Runs at each change of page, followed links included, so the caption keeps up with the
        // page shown.
        connect(m_testo, &QTextBrowser::sourceChanged, this, [this] {
            const QString titolo = m_testo->documentTitle();
            setWindowTitle(titolo.isEmpty() ? QStringLiteral("Guida") : QStringLiteral("Guida - ") + titolo);
        });
        auto *colonna = new QVBoxLayout(this);
        colonna->addWidget(m_testo, 1);
        colonna->addWidget(pulsanti);
        resize(760, 560);
    }

    void Mostra(const QString &file)
    {
        // Relative names met in the page are looked up in the page's own folder.
        m_testo->setSearchPaths({QFileInfo(file).absolutePath()});
        m_testo->setSource(QUrl::fromLocalFile(file));
    }

private:
    BrowserPagine *m_testo = nullptr;
};

QPointer<frmGuida> &finestra()
{
    static QPointer<frmGuida> f;
    return f;
}

} // namespace

cGuidaInLinea &cGuidaInLinea::Globale()
{
    static cGuidaInLinea guida;
    return guida;
}

QString cGuidaInLinea::CartellaPagine() const
{
    if (m_file.trimmed().isEmpty())
        return QString();
    // The help file itself is not opened, only its folder counts: "C:/Prog/Velmorasti.chm" gives
    // "C:/Prog/Guida/".
    return QFileInfo(QDir::fromNativeSeparators(m_file.trimmed())).absolutePath() + QStringLiteral("/Guida/");
}

QString cGuidaInLinea::FilePagina(const QString &pagina) const
{
    const QString cartella = CartellaPagine();
    QString nome = QDir::fromNativeSeparators((pagina.isEmpty() ? m_pagina : pagina).trimmed());
    if (cartella.isEmpty())
        return QString();
    if (nome.isEmpty())
        nome = PaginaIniziale();
    // A page name never leads out of the folder of the pages.
    const QString file = QDir::cleanPath(cartella + nome);
    // cleanPath has already resolved any "..": from the folder "C:/Prog/Guida/", the name
    // "../altro.htm" becomes "C:/Prog/altro.htm" and is refused here. The folder's final slash
    // matters: without it "C:/Prog/Guida2/a.htm" would pass too.
    if (!file.startsWith(cartella) || !QFileInfo(file).isFile())
        return QString();
    return file;
}

QWidget *cGuidaInLinea::MostraGuida()
{
    if (!m_attiva)
        return nullptr;
    const QString file = FilePagina();
    if (file.isEmpty()) {
        const QString pagina = m_pagina.trimmed().isEmpty() ? PaginaIniziale() : m_pagina.trimmed();
        tqSistema::Messaggio(QStringLiteral("La pagina della guida '") + pagina +
                                 QStringLiteral("' non è disponibile in questa installazione."),
                             tqSistema::vbInformation, QStringLiteral("Guida"));
        return nullptr;
    }
    // The pages lie in a folder anyone may write to: a pipe, a device or a
    // huge file in place of a page is refused, never waited on.
    QFile prova;
    QString motivo;
    if (!FileCondivisi::Apri(file, FileCondivisi::LimitePagina, prova, &motivo)) {
        const QString pagina = m_pagina.trimmed().isEmpty() ? PaginaIniziale() : m_pagina.trimmed();
        tqSistema::Messaggio(QStringLiteral("La pagina della guida '") + pagina +
                                 QStringLiteral("' non può essere mostrata: ") + motivo + QLatin1Char('.'),
                             tqSistema::vbExclamation, QStringLiteral("Guida"));
        return nullptr;
    }
    // The handle served the test alone; the window loads the page by its path.
    prova.close();
    if (!finestra())
        finestra() = new frmGuida;
    finestra()->Mostra(file);
    // show() alone would leave a minimised window minimised.
    if (finestra()->isMinimized())
        finestra()->showNormal();
    else
        finestra()->show();
    finestra()->raise();
    finestra()->activateWindow();
    return finestra();
}
