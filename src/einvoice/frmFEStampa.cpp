/*
 * Shows one prepared file in a text browser, prints it and opens its attachments. The first show
 * runs Carica, which reads the file as text into m_testo for the attachment buttons and has
 * RendiXml fill the view from the same path. The caller therefore sets the public fields after
 * construction and before the first show. Closing goes through done, which checks the typed row,
 * deletes the temporary file, clears what the window kept and leaves the row in nRiga.
 */
#include "einvoice/frmFEStampa.h"

#include "common/OrdineFinestre.h"
#include "common/Twip.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "einvoice/LetturaDocumento.h"
#include "einvoice/RendiXml.h"
#include "einvoice/tqFatturaXML.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString Didascalia = QStringLiteral("Stampa Fatture e Corrispettivi");
constexpr int Larghezza = 12765;
// At 96 dpi, 15 twips to the pixel, the window is 851 by 649 pixels, and 1200 wide for a purchase
// order.
constexpr int Altezza = 9735;
// A purchase order is wider.
constexpr int LarghezzaOrdine = 18000;
// cmdAllegati has ten slots and uses 1 to 9, leaving slot 0 null; a higher limit needs a larger
// array.
constexpr int MassimoAllegati = 9;

frmFEStampa::SceltaStampante &sceltaStampante()
{
    static frmFEStampa::SceltaStampante s = [](QPrinter &stampante, QWidget *finestra) {
        QPrintDialog dialogo(&stampante, finestra);
        return dialogo.exec() == QDialog::Accepted;
    };
    return s;
}

// True when the file lies in the program's private temporary folder (links resolved).
bool nellaCartellaTemp(const QString &percorso)
{
    const QFileInfo fi(percorso);
    // exists() follows links and is false for a dangling one; isSymLink keeps that case in.
    if (!fi.exists() && !fi.isSymLink())
        return false;
    const QString cartella = QDir(tqVersioni::CartellaTemp()).canonicalPath();
    // The folder is resolved, not the file itself, so a link lying in the folder counts as part of
    // it, and deleting it removes the link and not its target. The match is exact: a file in a
    // subfolder is refused. A temporary folder that does not exist gives an empty path, which the
    // test below turns into false.
    const QString padre = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return !cartella.isEmpty() && padre == cartella;
}

} // namespace

frmFEStampa::frmFEStampa(QWidget *parent) : QDialog(parent ? parent : OrdineFinestre::Proprietaria())
{
    setObjectName(QStringLiteral("frmFEStampa"));
    setWindowTitle(QStringLiteral("Dati Fattura"));
    setSizeGripEnabled(true);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    html = new QTextBrowser(this);
    html->setObjectName(QStringLiteral("html"));
    etcAvviso = new QLabel(this);
    etcAvviso->setObjectName(QStringLiteral("etcAvviso"));
    etcAvviso->setTextFormat(Qt::PlainText);
    etcAvviso->setWordWrap(true);
    etcAvviso->setStyleSheet(QStringLiteral("QLabel#etcAvviso { color: #C00000; font-weight: bold; }"));
    etcAvviso->hide();
    cmdStampa = new QPushButton(QStringLiteral("&Stampa"), this);
    cmdStampa->setObjectName(QStringLiteral("cmdStampa"));
    cmdChiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    // Push buttons in a dialog are auto-default, so without this Enter in txtRiga could press one
    // of them.
    cmdStampa->setAutoDefault(false);
    cmdChiudi->setAutoDefault(false);
    etcLabelContatore = new QLabel(QStringLiteral("Inizia l'elaborazione a partire dalla riga n."), this);
    etcLabelContatore->setObjectName(QStringLiteral("etcLabelContatore"));
    txtRiga = new QLineEdit(QStringLiteral("1"), this);
    txtRiga->setObjectName(QStringLiteral("txtRiga"));
    // The row field: digits only, at most 8.
    txtRiga->setMaxLength(8);
    // An empty text passes the validator, so RigaDigitata has to cope with it. Eight digits, at
    // most 99999999, fit a qint32.
    txtRiga->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), txtRiga));
    etcLabel1 = new QLabel(QStringLiteral("1 / xxxx"), this);
    etcLabel1->setObjectName(QStringLiteral("etcLabel1"));

    auto *riga = new QHBoxLayout;
    riga->addWidget(etcLabelContatore);
    riga->addWidget(txtRiga);
    riga->addWidget(etcLabel1);
    for (int i = 1; i <= MassimoAllegati; ++i) {
        cmdAllegati[i] = new QPushButton(i == 1 ? QStringLiteral("All.1") : QString::number(i), this);
        cmdAllegati[i]->setObjectName(QStringLiteral("cmdAllegati%1").arg(i));
        cmdAllegati[i]->setAutoDefault(false);
        riga->addWidget(cmdAllegati[i]);
        connect(cmdAllegati[i], &QPushButton::clicked, this, [this, i] { cmdAllegati_Click(i); });
    }
    riga->addStretch(1);
    riga->addWidget(cmdStampa);
    riga->addWidget(cmdChiudi);
    auto *v = new QVBoxLayout(this);
    v->addWidget(etcAvviso);
    v->addWidget(html, 1);
    v->addLayout(riga);

    connect(cmdStampa, &QPushButton::clicked, this,
            [this] { tqSistema::SenzaEccezioni([this] { cmdStampa_Click(); }); });
    // close() leads through reject() to done(), so the row check and the clean-up there apply to
    // this button too.
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    // A copy from the document: remembered, so that the close clears only that.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        // The signal also comes for changes made by other programs, so the text counts as copied
        // from here just when it equals the present selection.
        const QString selezione = html->textCursor().selection().toPlainText();
        const QString appunti = QApplication::clipboard()->text();
        if (!selezione.isEmpty() && appunti == selezione)
            m_copiato = appunti;
    });
}

frmFEStampa::~frmFEStampa() = default;

frmFEStampa::SceltaStampante frmFEStampa::ImpostaSceltaStampante(SceltaStampante scelta)
{
    SceltaStampante precedente = std::move(sceltaStampante());
    sceltaStampante() = std::move(scelta);
    return precedente;
}

void frmFEStampa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // A show event can come again, for instance when a minimized window is restored; a second load
    // would reset the row typed to 1.
    if (!m_caricata) {
        m_caricata = true;
        tqSistema::SenzaEccezioni([this] { Carica(); });
    }
}

void frmFEStampa::Carica()
{
    setWindowTitle(Didascalia);
    etcLabel1->setText(QStringLiteral("(1 / %1)").arg(nMaxRiga));
    txtRiga->setText(QStringLiteral("1"));
    nRiga = 1;
    if (cNomeFileDaStampare.isEmpty())
        cNomeFileDaStampare = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    for (int i = 1; i <= MassimoAllegati; ++i)
        cmdAllegati[i]->hide();
    txtRiga->hide();
    etcLabelContatore->hide();
    etcLabel1->hide();
    etcAvviso->setText(cAvviso);
    etcAvviso->setVisible(!cAvviso.isEmpty());

    try {
        m_testo = LetturaDocumento::LeggiDocumentoXml(cNomeFileDaStampare, false);
    } catch (const std::exception &) {
        m_testo.clear(); // a file that cannot be read shows as missing
    }
    if (m_testo.contains(QLatin1String("EndpointID>")))
        resize(Twip::Pixel(this, LarghezzaOrdine, Altezza).width(), height());

    // With 12 attachments 9 buttons are shown; with a file that cannot be read, none.
    m_allegati = m_testo.isEmpty() ? 0 : std::min(tqFatturaXML::ContaAllegatiXml(m_testo), MassimoAllegati);
    for (int i = 1; i <= m_allegati; ++i) {
        cmdAllegati[i]->setText(QStringLiteral("All.%1").arg(i));
        cmdAllegati[i]->setToolTip(tqFatturaXML::DescrizioneAllegatoXml(m_testo, i));
        cmdAllegati[i]->show();
    }
    if (nMaxRiga > 0) {
        txtRiga->show();
        etcLabelContatore->show();
        etcLabel1->show();
    }
    RendiXml::MostraFile(html, cNomeFileDaStampare);
}

void frmFEStampa::Stampa(QPrinter *stampante)
{
    // Without a warning the shown document is printed as it is. With one, a clone is changed
    // instead, so the view on screen stays untouched.
    if (cAvviso.isEmpty()) {
        html->document()->print(stampante);
        return;
    }
    // The warning goes on paper too, ahead of the document.
    std::unique_ptr<QTextDocument> copia(html->document()->clone());
    QTextCursor inizio(copia.get());
    inizio.movePosition(QTextCursor::Start);
    QTextCharFormat grassetto;
    grassetto.setFontWeight(QFont::Bold);
    grassetto.setForeground(QColor(0xC0, 0, 0));
    // The new block pushes the document's first paragraph down. The cursor then returns to the
    // empty one above it, so the warning stands in a paragraph of its own.
    inizio.insertBlock();
    inizio.movePosition(QTextCursor::Start);
    inizio.insertText(cAvviso, grassetto);
    copia->print(stampante);
}

void frmFEStampa::cmdStampa_Click()
{
    QPrinter stampante(QPrinter::HighResolution);
    if (sceltaStampante()(stampante, this))
        Stampa(&stampante);
}

void frmFEStampa::cmdAllegati_Click(int indice)
{
    tqSistema::SenzaEccezioni([this, indice] { tqFatturaXML::ApriAllegatoXml(m_testo, indice); });
}

qint32 frmFEStampa::RigaDigitata() const
{
    bool ok = false;
    // An empty field leaves ok false and gives 0, a value that done refuses when a row is asked
    // for.
    const qint32 n = txtRiga->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

void frmFEStampa::done(int risultato)
{
    if (nMaxRiga > 0) {
        const qint32 n = RigaDigitata();
        // With nMaxRiga at 25, an empty field, 0 and 26 are refused. Returning without
        // QDialog::done keeps the window open, and nothing has been deleted yet.
        if (n < 1 || n > nMaxRiga) {
            tqSistema::Messaggio(QStringLiteral("Il numero di riga deve essere compreso fra 1 e %1.").arg(nMaxRiga),
                                 tqSistema::vbQuestion, QStringLiteral("Numero Riga"));
            return;
        }
    }
    // Only files of the private temporary folder are deleted.
    const QString temp = tqVersioni::CartellaTemp() + QStringLiteral("FEStampa.xml");
    // The default file is removed even when another name was shown. If both are the same file, the
    // second test finds it gone and does nothing.
    if (nellaCartellaTemp(temp))
        QFile::remove(temp);
    if (!cNomeFileDaStampare.isEmpty() && nellaCartellaTemp(cNomeFileDaStampare))
        QFile::remove(cNomeFileDaStampare);
    cNomeFileDaStampare.clear();
    cAvviso.clear();
    m_testo.clear();
    QClipboard *appunti = QApplication::clipboard();
    if (!m_copiato.isEmpty() && appunti->text() == m_copiato)
        appunti->clear();
    m_copiato.clear();
    // A further done() then has no range to check. The field keeps its text, so nRiga can still be
    // read from it; when the field was hidden it holds the 1 set by Carica.
    nMaxRiga = 0;
    nRiga = RigaDigitata();
    // This ends a modal exec(), so nRiga has to be set before the caller goes on.
    QDialog::done(risultato);
    // The window the document was opened from comes back on top.
    OrdineFinestre::PortaAvanti(parentWidget());
}
