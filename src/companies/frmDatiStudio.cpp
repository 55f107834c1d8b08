/*
 * Presents the company's print texts, logo and e-mail signature as eleven fields on three cards.
 * The constructor builds the controls under the object names that Definizioni refers to, and
 * InizializzaInput hands that table to the frame. SchedaCarica then fills the controls from the
 * archive and prepares the working copy of the logo, and SchedaConferma gathers the values and
 * saves them with that copy. CambiaLogo writes to the working copy alone, so a new picture reaches
 * the company only through SchedaConferma. The field numbers double as column positions, which
 * ties the enum, the table and the archive's column list to one order.
 */
#include "companies/frmDatiStudio.h"

#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "companies/ArchivioDatiAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>

#include <exception>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
// The name has no picture suffix, so the format of the copy has to be read from its bytes, as
// mostraLogo does.
const QString NomeCopia = QStringLiteral("LOGO.TMP");
// Size of the preview label and the box that mostraLogo scales the picture into.
const QSize AreaLogo(240, 160);

// Holds the one chooser shared by all windows of this class. It returns a reference, so that
// ImpostaSceltaFile can replace the stored function through it.
frmDatiStudio::SceltaFile &sceltaFile()
{
    static frmDatiStudio::SceltaFile scelta = [](QWidget *proprietario, const QString &titolo, const QString &cartella,
                                                 const QString &filtro) {
        // The dialog separates the patterns of a filter with blanks.
        QString filtroDialogo = filtro;
        // "Immagini (*.bmp;*.jpg;*.gif)" becomes "Immagini (*.bmp *.jpg *.gif)". Left with
        // semicolons, the three patterns would not be told apart as the dialog expects.
        filtroDialogo.replace(QLatin1Char(';'), QLatin1Char(' '));
        return QFileDialog::getOpenFileName(proprietario, titolo, cartella, filtroDialogo, nullptr,
                                            QFileDialog::ReadOnly);
    };
    return scelta;
}

using F = frmDatiStudio;

// SchedaCarica and SchedaConferma use one index both for the archive's column and for aDati, so a
// new field must take the same position in the enum and in the column list. Each controllo repeats
// an object name set in the constructor, and the two have to be renamed together.
const DefinizioneDato Definizioni[] = {
    {.n = F::DatoFattura, .controllo = "txtFattura", .etichetta = "Descrizione Fattura", .lunghezza = 20},
    {.n = F::DatoNotaCredito,
     .controllo = "txtNotaCredito",
     .etichetta = "Descrizione Nota di Credito",
     .lunghezza = 20},
    {.n = F::DatoProForma, .controllo = "txtProForma", .etichetta = "Descrizione Pro Forma", .lunghezza = 20},
    {.n = F::DatoIntestazione, .controllo = "txtIntestazione", .etichetta = "Intestazione colonna 1", .lunghezza = 40},
    {.n = F::DatoPrima, .controllo = "txtPrima", .etichetta = "Prima riga in fattura", .lunghezza = 60},
    {.n = F::DatoRigo1, .controllo = "txtRigo1", .etichetta = "Rigo 1", .lunghezza = 120},
    {.n = F::DatoRigo2, .controllo = "txtRigo2", .etichetta = "Rigo 2", .lunghezza = 120},
    {.n = F::DatoRigo3, .controllo = "txtRigo3", .etichetta = "Rigo 3", .lunghezza = 120},
    {.n = F::DatoRigo4, .controllo = "txtRigo4", .etichetta = "Rigo 4", .lunghezza = 120},
    {.n = F::DatoLogo,
     .controllo = "chkLogo",
     .etichetta = "Escludi stampa logo",
     .tipo = DefinizioneDato::Controllo::Casella},
    {.n = F::DatoFirmaEMail,
     .controllo = "txtFirmaEMail",
     .etichetta = "Firma E-Mail",
     .tipo = DefinizioneDato::Controllo::Memo},
};

// Goes through the frame's own label factory. The font is copied, changed and set back because a
// widget hands out its font read-only.
QLabel *etichetta(const QString &testo, QWidget *scheda, bool grassetto = false)
{
    QLabel *l = FinestraRecord::NuovaEtichetta(scheda, -1, testo);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The name given here is the one Definizioni cites as controllo.
QLineEdit *testo(const QString &nome, QWidget *scheda)
{
    auto *t = new QLineEdit(scheda);
    t->setObjectName(nome);
    return t;
}

} // namespace

frmDatiStudio::SceltaFile frmDatiStudio::ImpostaSceltaFile(SceltaFile scelta)
{
    // The old chooser is copied out before the assignment overwrites it, so the caller can put it
    // back later.
    SceltaFile precedente = sceltaFile();
    sceltaFile() = std::move(scelta);
    return precedente;
}

// The text ends with the chooser's own filter, so the message and the dialog name the same file
// types.
QString frmDatiStudio::MessaggioFormato()
{
    return QStringLiteral("Formato del file non valido!") + Acapo +
           QStringLiteral("Verificare che il file sia di formato ") + FiltroImmagini;
}

frmDatiStudio::frmDatiStudio(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmDatiStudio"),
                      .didascalia = QStringLiteral("Dati Azienda - Personalizzazioni"),
                      .larghezza = 10500,
                      .altezza = 6600,
                      .numeroDati = NumeroDati,
                      .elenco = false,
                      .flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    // The frames belong to the window and each grid to its frame, so nothing here needs deleting
    // by hand. Column 1 takes the spare width, which makes the boxes grow while the captions keep
    // their size.
    QFrame *schede[3];
    QGridLayout *griglie[3];
    for (int s = 0; s < 3; ++s) {
        schede[s] = new QFrame(this);
        schede[s]->setObjectName(QStringLiteral("corInput%1").arg(s));
        griglie[s] = new QGridLayout(schede[s]);
        griglie[s]->setColumnStretch(1, 1);
    }

    // Card 0, "Personalizzazione Stampa".
    QGridLayout *g = griglie[0];
    QWidget *c = schede[0];
    g->addWidget(etichetta(QStringLiteral("Descrizione Titolo Documento"), c, true), 0, 0, 1, 2);
    txtFattura = testo(QStringLiteral("txtFattura"), c);
    txtNotaCredito = testo(QStringLiteral("txtNotaCredito"), c);
    txtProForma = testo(QStringLiteral("txtProForma"), c);
    g->addWidget(etichetta(QStringLiteral("Fattura"), c), 1, 0);
    g->addWidget(txtFattura, 1, 1);
    g->addWidget(etichetta(QStringLiteral("Nota di Credito"), c), 2, 0);
    g->addWidget(txtNotaCredito, 2, 1);
    g->addWidget(etichetta(QStringLiteral("Pro-Forma"), c), 3, 0);
    g->addWidget(txtProForma, 3, 1);
    g->addWidget(etichetta(QStringLiteral("Inizio Corpo Documento"), c, true), 4, 0, 1, 2);
    txtIntestazione = testo(QStringLiteral("txtIntestazione"), c);
    txtPrima = testo(QStringLiteral("txtPrima"), c);
    g->addWidget(etichetta(QStringLiteral("Intestazione"), c), 5, 0);
    g->addWidget(txtIntestazione, 5, 1);
    g->addWidget(etichetta(QStringLiteral("Prima riga "), c), 6, 0);
    g->addWidget(txtPrima, 6, 1);
    g->addWidget(etichetta(QStringLiteral("Righe Piè di pagina"), c, true), 7, 0, 1, 2);
    // k runs from 0 to 3 while the names run from txtRigo1 to txtRigo4. The boxes fill grid rows 8
    // to 11, and row 12 below them takes the spare height.
    for (int k = 0; k < 4; ++k) {
        txtRigo[k] = testo(QStringLiteral("txtRigo%1").arg(k + 1), c);
        g->addWidget(txtRigo[k], 8 + k, 0, 1, 2);
    }
    g->setRowStretch(12, 1);

    // Card 1, "Logo su Fattura".
    g = griglie[1];
    c = schede[1];
    chkLogo = new QCheckBox(c);
    chkLogo->setObjectName(QStringLiteral("chkLogo"));
    g->addWidget(chkLogo, 0, 0);
    g->addWidget(etichetta(QStringLiteral("Stampa logo sui moduli fattura"), c, true), 0, 1);
    g->addWidget(etichetta(QStringLiteral("Barrare la casella per includere il logo nel modello di fattura"), c), 1, 1);
    imgLogo = new QLabel(c);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(AreaLogo);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    g->addWidget(imgLogo, 2, 1, Qt::AlignLeft);
    cmdLogo = new QPushButton(QStringLiteral("&Cambia"), c);
    cmdLogo->setObjectName(QStringLiteral("cmdLogo"));
    g->addWidget(cmdLogo, 3, 1, Qt::AlignLeft);
    g->setRowStretch(4, 1);
    // The signal also comes when SchedaCarica sets the box from the archive, but only if its state
    // changes. That is why logoVisibile is also called directly here and after a load.
    connect(chkLogo, &QCheckBox::toggled, this, [this] { logoVisibile(); });
    connect(cmdLogo, &QPushButton::clicked, this, &frmDatiStudio::CambiaLogo);

    // Card 2, "Firma E-Mail".
    txtFirmaEMail = new QPlainTextEdit(schede[2]);
    txtFirmaEMail->setObjectName(QStringLiteral("txtFirmaEMail"));
    griglie[2]->addWidget(txtFirmaEMail, 0, 0, 1, 2);

    // The working copy of the logo: a folder of this window's own.
    try {
        // Qt replaces the six X with characters that make the folder name unique, so two open
        // windows do not share a working copy.
        m_cartellaLavoro = std::make_unique<QTemporaryDir>(tqVersioni::CartellaTemp() + QStringLiteral("LogoXXXXXX"));
        // An unusable folder is dropped, so a null pointer is the one sign that there is no
        // working copy. CopiaLogo turns it into an empty path, which the logo methods test for.
        if (!m_cartellaLavoro->isValid())
            m_cartellaLavoro.reset();
    } catch (const Errore &) {
        // The window still opens without the folder; the texts can be edited, and only the logo
        // steps do nothing.
        m_cartellaLavoro.reset();
    }
    logoVisibile();

    // Called last, when the controls named in Definizioni already exist.
    CreaFrame();
}

// Destroying m_cartellaLavoro removes the temporary folder from disk together with the working
// copy in it.
frmDatiStudio::~frmDatiStudio() = default;

// Gives a path, not a promise that the file exists: after a load with no usable logo there is
// nothing at that place.
QString frmDatiStudio::CopiaLogo() const
{
    return m_cartellaLavoro ? m_cartellaLavoro->filePath(NomeCopia) : QString();
}

// Judges the bytes and never a file name. A PNG renamed to .bmp is recognised as "png" and
// refused, and empty input has no format and is refused too.
bool frmDatiStudio::Immagine(const QByteArray &contenuto)
{
    QBuffer buffer;
    buffer.setData(contenuto);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lettore(&buffer);
    lettore.setDecideFormatFromContent(true);
    const QByteArray formato = lettore.format().toLower();
    if (formato != "bmp" && formato != "jpeg" && formato != "gif")
        return false;
    // A recognised header is not enough: the picture is decoded in full, so damaged data that
    // yields no image is refused as well.
    return !lettore.read().isNull();
}

// ---- Frame events --------------------------------------------------------------------

void frmDatiStudio::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // No list, but the frame opens the company's one record.
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // Set after the base call, so that this path is the one that stands.
    cDatabase = tg::Percorso(tg::PercorsoAzienda) + mDittaInLinea::NomeDatabaseAzienda;
}

void frmDatiStudio::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

// Fills the controls from the archive, then rebuilds the working copy from disk. When the archive
// has nothing to read, the controls are left as they are, but the logo is still prepared.
void frmDatiStudio::SchedaCarica(DatiScheda &aDati, qint32 &, QString &, quint8 &)
{
    ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), nullptr, nullptr);
    ArchivioDatiAzienda::Valori valori;
    if (archivio.LeggiPersonalizzazioni(valori)) {
        const QStringList &colonne = ArchivioDatiAzienda::CampiPersonalizzazioni();
        for (int n = 0; n < colonne.size(); ++n) {
            // The logo flag goes straight to the check box; the other fields pass through the
            // frame's data objects. SchedaConferma makes the same distinction, and the two must
            // stay in step.
            if (n == DatoLogo)
                chkLogo->setChecked(valori.value(colonne.at(n)).toBool());
            else
                (void)aDati[n].Valore(valori.value(colonne.at(n)).toString());
        }
    }

    // The working copy starts empty, then takes the program's logo and over
    // it the company's own.
    const QString copia = CopiaLogo();
    if (!copia.isEmpty()) {
        // Without this, a picture left by an earlier load or by CambiaLogo would survive when
        // neither logo file exists.
        QFile::remove(copia);
        const QString programma = tg::Percorso(tg::PercorsoProgramma) + ArchivioDatiAzienda::NomeLogo;
        const QString azienda = tg::Percorso(tg::PercorsoAzienda) + ArchivioDatiAzienda::NomeLogo;
        // A failed copy is removed, so that no partial file is taken for a logo.
        if (QFileInfo::exists(programma) && !FileCondivisi::Copia(programma, copia, ArchivioDatiAzienda::LimiteLogo))
            QFile::remove(copia);
        // A company logo that cannot be read is never replaced by the program's.
        if (QFileInfo::exists(azienda) && !FileCondivisi::Copia(azienda, copia, ArchivioDatiAzienda::LimiteLogo))
            QFile::remove(copia);
    }
    mostraLogo();
    logoVisibile();
}

void frmDatiStudio::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    ArchivioDatiAzienda::Valori valori;
    const QStringList &colonne = ArchivioDatiAzienda::CampiPersonalizzazioni();
    // Walks the columns in the order SchedaCarica used, so each value returns to the column it
    // came from.
    for (int n = 0; n < colonne.size(); ++n)
        valori.insert(colonne.at(n),
                      n == DatoLogo ? QVariant(chkLogo->isChecked()) : QVariant(aDati[n].Valore().toString()));
    // Opening the connection is inside the block too, so its failure is reported in the same way
    // as a failed save.
    try {
        ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), nullptr, nullptr);
        archivio.SalvaPersonalizzazioni(valori, tg::Percorso(tg::PercorsoAzienda), CopiaLogo());
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile salvare le personalizzazioni dell'azienda.") + Acapo +
                                 e.Descrizione(),
                             tqSistema::vbCritical, windowTitle());
        // Tells the frame that the confirmation did not go through, so a failed save does not
        // count as done.
        Annulla = true;
    }
}

void frmDatiStudio::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    // Card 2 holds the signature. When it is shown, the focus goes to the Annulla button and not
    // to the memo; the test on Frame() covers a call made while there is no frame.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 2 && Frame())
        Frame()->ButtonANNULLA()->setFocus(Qt::OtherFocusReason);
}

// ---- The logo ------------------------------------------------------------------------

void frmDatiStudio::CambiaLogo()
{
    try {
        const QString file = sceltaFile()(this, QStringLiteral("Logo su Fattura"), QDir::homePath(), FiltroImmagini);
        if (file.isEmpty())
            return;
        // Takes the last four characters, so "Foto.JPG" gives ".jpg" and passes, while "foto.jpeg"
        // gives "jpeg" and is refused even if its content is a valid JPEG.
        const QString finale = file.right(4).toLower();
        QByteArray contenuto;
        // The tests run from cheap to costly: the suffix, then a read bounded by LimiteLogo, then
        // a full decode. The first one that fails stops the rest, and all three lead to the same
        // message.
        if ((finale != QLatin1String(".bmp") && finale != QLatin1String(".jpg") && finale != QLatin1String(".gif")) ||
            !FileCondivisi::Leggi(file, ArchivioDatiAzienda::LimiteLogo, contenuto) || !Immagine(contenuto)) {
            tqSistema::Messaggio(MessaggioFormato(), tqSistema::vbCritical);
            return;
        }
        const QString copia = CopiaLogo();
        if (copia.isEmpty())
            return;
        // QSaveFile writes beside the target and replaces it only on commit, so a failed write
        // leaves the previous working copy whole and the preview still matches it.
        QSaveFile f(copia);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenuto) != contenuto.size() || !f.commit())
            return;
        mostraLogo();
    } catch (const std::exception &) {
        // As the system does: a failed change of the picture ends quietly.
    }
}

// Redraws the preview from the working copy. Any failure leaves the pixmap null, and setting a
// null pixmap empties the label, so an old picture does not linger.
void frmDatiStudio::mostraLogo()
{
    QPixmap immagine;
    QByteArray contenuto;
    const QString copia = CopiaLogo();
    // The content is checked again here because SchedaCarica copies the program's and company's
    // files without testing that they are pictures.
    if (!copia.isEmpty() && QFileInfo::exists(copia) &&
        FileCondivisi::Leggi(copia, ArchivioDatiAzienda::LimiteLogo, contenuto) && Immagine(contenuto)) {
        QBuffer buffer(&contenuto);
        buffer.open(QIODevice::ReadOnly);
        QImageReader lettore(&buffer);
        lettore.setDecideFormatFromContent(true);
        // The picture fits inside 240 by 160 with its proportions kept, and small ones are
        // enlarged: 600 by 600 becomes 160 by 160, and 120 by 40 becomes 240 by 80.
        immagine = QPixmap::fromImage(lettore.read()).scaled(AreaLogo, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    imgLogo->setPixmap(immagine);
}

void frmDatiStudio::logoVisibile()
{
    imgLogo->setVisible(chkLogo->isChecked());
    cmdLogo->setVisible(chkLogo->isChecked());
}
