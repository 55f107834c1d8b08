/*
 * Builds the window of the issued e-invoices: its constructor creates three group boxes as input
 * cards, fills them with fields, grids and numbered labels, and hides what is shown only in
 * certain states. The event handlers later reach these controls through the member pointers and
 * through etcLabel, indexed by the number given to Etichetta. The order matters: the controls come
 * first, then the connections to their handlers, and CreaFrame last. IdRiga is the shared helper
 * by which handlers tell grid rows already stored from new ones.
 */
#include "sdi/frmFatturaElettronica.h"

#include "common/Twip.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString Didascalia = QStringLiteral("Gestione Fatture Elettroniche Emesse");
// Text of the wait notices, labels 41, 54 and 70, which start hidden.
const QString TestoAttesa = QStringLiteral("Attendere prego, caricamento programma in corso...");

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;

// Room under a grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

} // namespace

// NumeroDati is the closing value of the descriptor enum, so it is also their count: DatoFattura
// is 0, DatoNotificaFile is 7, and the base class receives 8. A new descriptor must go before
// NumeroDati, or the count no longer covers it.
frmFatturaElettronica::frmFatturaElettronica(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmFatturaElettronica"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the e-invoice.
    auto *scheda0 = new QGroupBox(this);
    corInput0 = scheda0;
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtFattura = new QLineEdit(corInput0);
    txtFattura->setObjectName(QStringLiteral("txtFattura"));
    // Makes a read-only value whose text can be selected and copied with the mouse. It uses
    // corInput0 as parent, so that card must be created before the first call.
    const auto valore = [this](const char *nome) {
        auto *l = new QLabel(corInput0);
        l->setObjectName(QString::fromLatin1(nome));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    etcNumeroFattura = valore("etcNumeroFattura");
    // SchedaConferma reads the date back from this label with the format dd/MM/yyyy: "05/03/2024"
    // gives 5 March 2024, while a text in another format gives an invalid date.
    etcDataFattura = valore("etcDataFattura");
    // The saved amount is also converted back from this label's text, so what is shown here is
    // what gets stored.
    etcImporto = valore("etcImporto");
    etcNomeFile = valore("etcNomeFile");
    etcCartellaFile = valore("etcCartellaFile");
    etcCartellaFile->setWordWrap(true);
    // The list starts empty, with index -1. SchedaConferma stores the index itself as the document
    // type, with -1 saved as 0, so the order of the items is part of the stored data.
    cmbTipoDocumento = new QComboBox(corInput0);
    cmbTipoDocumento->setObjectName(QStringLiteral("cmbTipoDocumento"));
    chkAutoTD01 = new QCheckBox(QStringLiteral("TD01 - Autofattura per acquisto prodotti agricoli"), corInput0);
    chkAutoTD01->setObjectName(QStringLiteral("chkAutoTD01"));
    chkAutoTD01->hide();
    txtErrore = new QPlainTextEdit(corInput0);
    txtErrore->setObjectName(QStringLiteral("txtErrore"));
    txtErrore->setReadOnly(true);
    txtErrore->setTabChangesFocus(true);
    txtErrore->hide();

    // Current grid row: ++r opens a new row, plain r stays on the same one.
    int r = 0;
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("Fattura")), r, 0);
    g0->addWidget(txtFattura, r, 1);
    g0->addWidget(etcNumeroFattura, r, 2);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Data")), r, 3);
    g0->addWidget(etcDataFattura, r, 4);
    g0->addWidget(Etichetta(corInput0, 4, QStringLiteral("Importo")), ++r, 0);
    g0->addWidget(etcImporto, r, 1);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Nominativo")), ++r, 0, 1, 5);
    g0->addWidget(Etichetta(corInput0, 5, QStringLiteral("Tipo Documento")), ++r, 0);
    g0->addWidget(cmbTipoDocumento, r, 1, 1, 4);
    g0->addWidget(chkAutoTD01, ++r, 1, 1, 4);
    g0->addWidget(Etichetta(corInput0, 6, QStringLiteral("Codice Destinatario")), ++r, 0);
    // Labels 16 and 49 are data as well as display: SchedaConferma copies their texts into the new
    // e-invoice as recipient code and PEC, so they must hold the bare values.
    g0->addWidget(Etichetta(corInput0, 16), r, 1);
    g0->addWidget(Etichetta(corInput0, 8, QStringLiteral("Pubblica Amministrazione")), r, 2, 1, 3);
    g0->addWidget(Etichetta(corInput0, 9, QStringLiteral("PEC")), ++r, 0);
    g0->addWidget(Etichetta(corInput0, 49), r, 1, 1, 4);
    g0->addWidget(Etichetta(corInput0, 10, QStringLiteral("Nome del file")), ++r, 0);
    g0->addWidget(etcNomeFile, r, 1, 1, 4);
    g0->addWidget(Etichetta(corInput0, 11, QStringLiteral("Cartella")), ++r, 0);
    g0->addWidget(etcCartellaFile, r, 1, 1, 4);
    g0->addWidget(Etichetta(corInput0, 7), ++r, 0, 1, 5);
    g0->addWidget(Etichetta(corInput0, 42, QStringLiteral("Sono presenti notifiche")), ++r, 0, 1, 5);
    g0->addWidget(Etichetta(corInput0, 32, QStringLiteral("Procedi con la Creazione del Pacchetto di Invio")), ++r, 0,
                  1, 5);
    g0->addWidget(Etichetta(corInput0, 33, QStringLiteral("Rigenera il File Telematico")), ++r, 0, 1, 5);
    g0->addWidget(Etichetta(corInput0, 50, QStringLiteral("Vai al Corpo del Documento")), ++r, 0, 1, 5);
    g0->addWidget(txtErrore, ++r, 0, 1, 5);
    g0->setColumnStretch(4, 1);
    // Here r is 14, the row of txtErrore, which takes the spare height.
    g0->setRowStretch(r, 1);
    // With the default automatic format, a text that looks like HTML would be rendered as markup
    // instead of being shown literally.
    etcLabel[1]->setTextFormat(Qt::PlainText);
    for (int i : {8, 32, 33, 42, 50})
        etcLabel[i]->hide();

    // Input card 1: the notifications, with their inner card over the grid.
    auto *scheda1 = new QGroupBox(this);
    // No member of this class points to this card, unlike corInput0; outside the constructor it is
    // reached through its object name or the widget tree.
    scheda1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(scheda1);
    grdInput1 = new GrigliaRighe(scheda1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    auto *interna1 = new QGroupBox(scheda1);
    corScheda1 = interna1;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    // The inner card lies in the same layout cell as the grid and is created after it, so it is
    // stacked on top. Without a filled background the grid could show through.
    corScheda1->setAutoFillBackground(true);
    auto *gs1 = new QGridLayout(corScheda1);
    txtNotificaFile = new QLineEdit(corScheda1);
    txtNotificaFile->setObjectName(QStringLiteral("txtNotificaFile"));
    // The user cannot type here; the text changes only from code.
    txtNotificaFile->setReadOnly(true);
    cmdNotificheSfoglia = new QPushButton(QStringLiteral("..."), corScheda1);
    cmdNotificheSfoglia->setObjectName(QStringLiteral("cmdNotificheSfoglia"));
    gs1->addWidget(Etichetta(corScheda1, 12, QStringLiteral("File della notifica")), 0, 0);
    gs1->addWidget(txtNotificaFile, 0, 1);
    gs1->addWidget(cmdNotificheSfoglia, 0, 2);
    gs1->setColumnStretch(1, 1);
    gs1->setRowStretch(1, 1);
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0, 1, 2);
    g1->addWidget(corScheda1, 0, 0, 1, 2);
    g1->addWidget(Etichetta(scheda1, 40, QStringLiteral("Visualizza Notifica")), 1, 0);
    g1->addWidget(Etichetta(scheda1, 41, TestoAttesa), 1, 1);
    // Row 2 holds no widget, only reserved height: 600 twips are 600/1440 of an inch, or 40 pixels
    // at 96 dpi.
    g1->setRowMinimumHeight(2, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    g1->setColumnStretch(1, 1);

    // Input card 2: the attachments, with their inner card over the grid.
    auto *scheda2 = new QGroupBox(this);
    scheda2->setObjectName(QStringLiteral("corInput2"));
    auto *g2 = new QGridLayout(scheda2);
    grdInput2 = new GrigliaRighe(scheda2);
    grdInput2->setObjectName(QStringLiteral("grdInput2"));
    auto *interna2 = new QGroupBox(scheda2);
    corScheda2 = interna2;
    corScheda2->setObjectName(QStringLiteral("corScheda2"));
    corScheda2->setAutoFillBackground(true);
    auto *gs2 = new QGridLayout(corScheda2);
    txtNomeFile = new QLineEdit(corScheda2);
    txtNomeFile->setObjectName(QStringLiteral("txtNomeFile"));
    cmdSfoglia = new QPushButton(QStringLiteral("..."), corScheda2);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    txtDescrizioneFile = new QLineEdit(corScheda2);
    txtDescrizioneFile->setObjectName(QStringLiteral("txtDescrizioneFile"));
    txtNote = new QPlainTextEdit(corScheda2);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // Tab moves to the next control; otherwise it would insert a tab character into the note.
    txtNote->setTabChangesFocus(true);
    chkApri = new QCheckBox(QStringLiteral("Apri file alla conferma"), corScheda2);
    chkApri->setObjectName(QStringLiteral("chkApri"));
    gs2->addWidget(Etichetta(corScheda2, 13, QStringLiteral("Nome del file")), 0, 0);
    gs2->addWidget(txtNomeFile, 0, 1);
    gs2->addWidget(cmdSfoglia, 0, 2);
    gs2->addWidget(Etichetta(corScheda2, 14, QStringLiteral("Descrizione del file")), 1, 0);
    gs2->addWidget(txtDescrizioneFile, 1, 1, 1, 2);
    gs2->addWidget(Etichetta(corScheda2, 15, QStringLiteral("Note")), 2, 0, Qt::AlignTop);
    gs2->addWidget(txtNote, 2, 1, 1, 2);
    gs2->addWidget(chkApri, 3, 1, 1, 2);
    gs2->addWidget(Etichetta(corScheda2, 55, QStringLiteral("Apri documento")), 4, 0);
    gs2->addWidget(Etichetta(corScheda2, 54, TestoAttesa), 4, 1, 1, 2);
    gs2->setColumnStretch(1, 1);
    gs2->setRowStretch(2, 1);
    corScheda2->hide();
    g2->addWidget(grdInput2, 0, 0, 1, 2);
    g2->addWidget(corScheda2, 0, 0, 1, 2);
    g2->addWidget(Etichetta(scheda2, 69, QStringLiteral("Apri documento")), 1, 0);
    g2->addWidget(Etichetta(scheda2, 70, TestoAttesa), 1, 1);
    g2->setRowMinimumHeight(2, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g2->setRowStretch(0, 1);
    g2->setColumnStretch(1, 1);
    // SchedaVisualizza shows links 40 and 69 only when their grid has rows and the frame has a
    // record ID other than 0.
    for (int i : {40, 41, 54, 55, 69, 70})
        etcLabel[i]->hide();

    // Every change of the type's index, by the user or by the handlers, runs the list's click handler.
    connect(cmbTipoDocumento, &QComboBox::currentIndexChanged, this, [this] { cmbTipoDocumento_Click(); });
    // Both calls need the controls to exist already, so they stay after the three cards.
    CollegaSchedeInterne();
    CollegaComandi();

    CreaFrame();
}

// Defined here because the header only forward-declares cDataGrid, and the unique_ptr members need
// the complete type to delete it.
frmFatturaElettronica::~frmFatturaElettronica() = default;

// SchedaConferma relies on the 0 result to pick the attachments still to be written; a row with
// another Id is skipped.
qint32 frmFatturaElettronica::IdRiga(const GrigliaRighe *g, int riga, const QString &chiave)
{
    bool ok = false;
    const qint32 id = g->TestoCella(riga, chiave).trimmed().toInt(&ok);
    // A cell text " 42 " returns 42, and "0" returns 0 without looking further. An empty,
    // non-numeric or out-of-range text clears ok, and the integer part of the cell's value is used
    // instead.
    return ok ? id : qint32(g->ValoreCella(riga, chiave).parteIntera());
}
