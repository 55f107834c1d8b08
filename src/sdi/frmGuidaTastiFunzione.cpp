/*
 * Builds a one-card window around a text browser and fills it with the key guide. SchedaAzzera
 * writes the guide to a temporary file, reads that file back and displays it. SchedaModificata and
 * SchedaVisualizza keep the card display-only, with no changes to report and a single closing
 * button.
 */
#include "sdi/frmGuidaTastiFunzione.h"

#include "common/Codifiche.h"
#include "common/tqVersioni.h"
#include "framework/tqExplorerBar.h"
#include "sdi/PagineElencoFattureFE.h"

#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

constexpr int Larghezza = 9000;
constexpr int Altezza = 5400;

} // namespace

frmGuidaTastiFunzione::frmGuidaTastiFunzione(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGuidaTastiFunzione"),
                      .didascalia = QStringLiteral("Guida Tasti Funzione"),
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = 0,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *v = new QVBoxLayout(corInput0);
    www = new QTextBrowser(corInput0);
    www->setObjectName(QStringLiteral("www"));
    // A click on a link must not make the browser load another document in place of the guide.
    www->setOpenLinks(false);
    v->addWidget(www);
    CreaFrame();
}

frmGuidaTastiFunzione::~frmGuidaTastiFunzione() = default;

QString frmGuidaTastiFunzione::FilePagina()
{
    return tqVersioni::CartellaTemp() + QStringLiteral("GuidaTastiFunzione.htm");
}

void frmGuidaTastiFunzione::SchedaAzzera(DatiScheda &, QString &)
{
    const QString file = FilePagina();
    // With the old page removed first, a failed write leaves no file to read back, and the text in
    // memory is shown below.
    QFile::remove(file);
    QSaveFile f(file);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(PagineElencoFattureFE::PaginaWindows1252(PagineElencoFattureFE::TestoGuidaTasti()));
        (void)f.commit();
    }
    QFile letto(file);
    // The file holds Windows-1252 bytes, hence the decoding before display.
    www->setHtml(letto.open(QIODevice::ReadOnly) ? Codifiche::daWindows1252(letto.readAll())
                                                 : PagineElencoFattureFE::TestoGuidaTasti());
}

void frmGuidaTastiFunzione::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

void frmGuidaTastiFunzione::SchedaVisualizza(DatiScheda &, qint32, quint8)
{
    Frame()->ButtonOK()->hide();
    // The cancel button becomes the closing one and takes the focus, since OK is hidden.
    QPushButton *chiudi = Frame()->ButtonANNULLA();
    chiudi->setText(QStringLiteral("&Chiudi"));
    chiudi->setFocus(Qt::OtherFocusReason);
}
