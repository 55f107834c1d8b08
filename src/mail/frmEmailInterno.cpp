/*
 * Selects customers by status, open invoices and programme, then mails each of them a personal
 * copy of a standard document. Changes to the criteria go through Criterio, which rewrites the
 * stored selection and recounts it, while the customer list window can adjust that same selection.
 * Validation completes the dates, checks the input and prepares the working copy; confirmation
 * then reads that copy, asks for consent and sends. The order matters, since SchedaConferma relies
 * on the file left by SchedaValidate. m_schedaPronta keeps card setup from touching the selection,
 * and m_pronta with m_ultimoDocumento keeps an edited copy from being replaced.
 */
#include "mail/frmEmailInterno.h"

#include "common/DateItaliane.h"
#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "mail/CampiPosta.h"
#include "mail/DialogoEMailUnione.h"
#include "mail/DocumentoElaborato.h"
#include "mail/SelezioneClienti.h"
#include "mail/SelezioneEmailInterno.h"
#include "mail/mEditor.h"
#include "mail/mMacro.h"
#include "mail/mMacroEMail.h"
#include "printing/CampiStampa.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

namespace tg = tqGestioneTabelle;
namespace de = DocumentoElaborato;

namespace {

const QString Didascalia = QStringLiteral("Email interno");
// This connection name differs from the dbDocumenti used by frmElaboraDocumento, so closing it
// here leaves that window's catalogue connection open.
const QString ConnessioneCatalogo = QStringLiteral("dbDocumentiInterno");

// Positions in aDati, also received as nControllo by SchedaValidate. NumeroDati must stay last
// because it gives the number of data to the frame.
enum : quint8 {
    DatoDocumento = 0,
    DatoOggetto,
    DatoAllegato,
    DatoFirma,
    DatoAttivo,
    DatoSospesi,
    DatoFineAssistenza,
    DatoFatture,
    DatoProgramma,
    DatoDa,
    DatoA,
    NumeroDati
};

// Control names repeat the object names given in the constructor. The programme entry names no
// control because InizializzaInput binds that field itself. Entries with controllaAllUscita are
// checked when the user leaves the field, in addition to the check of the whole card.
const DefinizioneDato Definizioni[] = {
    {.n = DatoDocumento,
     .controllo = "txtDocumento",
     .etichetta = "Documento standard",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 12,
     .controllaAllUscita = true},
    {.n = DatoOggetto, .controllo = "txtOggetto", .etichetta = "Oggetto"},
    {.n = DatoAllegato, .controllo = "txtAllegato", .etichetta = "Allegato"},
    {.n = DatoFirma, .controllo = "chkFirma", .etichetta = "Inserisci Firma"},
    {.n = DatoAttivo, .controllo = "chkAttivo", .etichetta = "Solo Clienti attivi"},
    {.n = DatoSospesi,
     .controllo = "chkSospesi",
     .etichetta = "Solo Clienti con Sospensione temporanea della fatturazione"},
    {.n = DatoFineAssistenza, .controllo = "chkFineAssistenza", .etichetta = "Solo Clienti in Fine assistenza"},
    {.n = DatoFatture, .controllo = "chkFatture", .etichetta = "Solo Clienti con Fatture da saldare"},
    {.n = DatoProgramma, .controllo = nullptr, .etichetta = "Sigla programma", .controllaAllUscita = true},
    {.n = DatoDa,
     .controllo = "txtDa",
     .etichetta = "Data inizio",
     .tipoInput = cDato::InputData,
     .controllaAllUscita = true},
    {.n = DatoA,
     .controllo = "txtA",
     .etichetta = "Data fine",
     .tipoInput = cDato::InputData,
     .controllaAllUscita = true},
};

// The labels of the card, by their numbers.
enum : int { LblTitolo = 0, LblAttesa = 2, LblProgramma = 6 };

std::shared_ptr<tg::Connessione> Azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

// Joins the catalogue connection with the documents folder, since a document needs both: its
// record from the database and its file from the folder.
DocumentiStandard::Archivio Catalogo()
{
    return DocumentiStandard::Archivio(tg::ConnessioneCondivisa(ConnessioneCatalogo),
                                       tg::Percorso(tg::PercorsoDocumenti));
}

// Builds the same path as FileTemporaneo in frmElaboraDocumento, so a change of name or folder
// belongs in both places.
QString FileTemporaneo()
{
    return tqVersioni::CartellaTemp() + de::Temporaneo + QStringLiteral(".rtf");
}

// The object name is required, not decorative: it is the name the definitions use for the control.
QLineEdit *Casella(QWidget *padre, const char *nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

QCheckBox *Spunta(QWidget *padre, const char *nome, const QString &testo)
{
    auto *c = new QCheckBox(testo, padre);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

} // namespace

// Builds the card and connects the criteria to the selection. Unlike frmElaboraDocumento it asks
// for no record list, because the document is chosen by typing its number.
frmEmailInterno::frmEmailInterno(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmEmailInterno"),
                      .didascalia = Didascalia,
                      .larghezza = 9600,
                      .altezza = 7200,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    scheda->setObjectName(QStringLiteral("corInput0"));
    scheda->setWindowTitle(Didascalia);
    auto *g = new QGridLayout(scheda);
    // Creates a bold heading across all four grid columns. Headings and captions use numbers from
    // 20 to 27, apart from the 0, 2 and 6 of the labels whose text changes later.
    const auto titolo = [this, scheda, g](int n, const QString &testo, int riga) {
        QLabel *t = Etichetta(scheda, n, testo);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        g->addWidget(t, riga, 0, 1, 4);
    };

    txtDocumento = Casella(scheda, "txtDocumento");
    txtOggetto = Casella(scheda, "txtOggetto");
    txtAllegato = Casella(scheda, "txtAllegato");
    chkFirma = Spunta(scheda, "chkFirma", QStringLiteral("Inserisci Firma"));
    chkAttivo = Spunta(scheda, "chkAttivo", QStringLiteral("Solo Clienti attivi"));
    chkSospesi =
        Spunta(scheda, "chkSospesi", QStringLiteral("Solo Clienti con Sospensione temporanea della fatturazione"));
    chkFineAssistenza = Spunta(scheda, "chkFineAssistenza", QStringLiteral("Solo Clienti in Fine assistenza"));
    chkFatture = Spunta(scheda, "chkFatture", QStringLiteral("Solo Clienti con Fatture da saldare"));
    txtProgramma = Casella(scheda, "txtProgramma");
    txtDa = Casella(scheda, "txtDa");
    txtA = Casella(scheda, "txtA");
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), scheda);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    etcNumeroDestinatari = new QLabel(scheda);
    etcNumeroDestinatari->setObjectName(QStringLiteral("etcNumeroDestinatari"));
    etcDestinatari = new QLabel(QStringLiteral("Visualizza / Modifica Elenco Destinatari"), scheda);
    etcDestinatari->setObjectName(QStringLiteral("etcDestinatari2"));
    etcDestinatari->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    etcDestinatari->setCursor(Qt::PointingHandCursor);
    QLabel *documento = Etichetta(scheda, LblTitolo);
    // The title comes from the catalogue and is shown literally, without being read as rich text.
    documento->setTextFormat(Qt::PlainText);
    QLabel *attesa = Etichetta(scheda, LblAttesa, QStringLiteral("Attendere prego, caricamento programma in corso..."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->hide();

    titolo(20, QStringLiteral("Parametri di selezione"), 0);
    g->addWidget(chkAttivo, 1, 0, 1, 4);
    g->addWidget(chkSospesi, 2, 0, 1, 4);
    g->addWidget(chkFineAssistenza, 3, 0, 1, 4);
    g->addWidget(chkFatture, 4, 0, 1, 2);
    g->addWidget(Etichetta(scheda, 21, QStringLiteral("Dalla data")), 5, 0);
    g->addWidget(txtDa, 5, 1);
    g->addWidget(Etichetta(scheda, 22, QStringLiteral("alla data")), 5, 2);
    g->addWidget(txtA, 5, 3);
    g->addWidget(Etichetta(scheda, 23, QStringLiteral("Prestazione")), 6, 0);
    g->addWidget(txtProgramma, 6, 1);
    g->addWidget(Etichetta(scheda, LblProgramma), 6, 2, 1, 2);
    g->addWidget(etcNumeroDestinatari, 7, 0, 1, 2);
    g->addWidget(etcDestinatari, 7, 2, 1, 2, Qt::AlignRight);
    titolo(24, QStringLiteral("Email da inviare"), 8);
    g->addWidget(Etichetta(scheda, 25, QStringLiteral("Documento")), 9, 0);
    g->addWidget(txtDocumento, 9, 1);
    g->addWidget(documento, 9, 2, 1, 2);
    g->addWidget(Etichetta(scheda, 26, QStringLiteral("Oggetto")), 10, 0);
    g->addWidget(txtOggetto, 10, 1, 1, 3);
    g->addWidget(Etichetta(scheda, 27, QStringLiteral("Allegato (opzionale)")), 11, 0);
    g->addWidget(txtAllegato, 11, 1, 1, 2);
    g->addWidget(cmdSfoglia, 11, 3);
    g->addWidget(chkFirma, 12, 0, 1, 4);
    g->addWidget(attesa, 13, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    // Row 14 is empty and absorbs spare height, which keeps the rows above packed together at the
    // top.
    g->setRowStretch(14, 1);

    // QCheckBox emits clicked for user actions and not for setChecked, so code that changes a box
    // does not start a new selection through this connection.
    for (QCheckBox *c : {chkAttivo, chkSospesi, chkFineAssistenza, chkFatture})
        connect(c, &QCheckBox::clicked, this, [this, c] {
            // The date fields follow the invoice box and are updated before Criterio runs.
            if (c == chkFatture) {
                txtDa->setEnabled(chkFatture->isChecked());
                txtA->setEnabled(chkFatture->isChecked());
            }
            tqSistema::SenzaEccezioni([this] { Criterio(); });
        });
    // Runs at each change of the text, so the recipient count follows the programme code while it
    // is typed.
    connect(txtProgramma, &QLineEdit::textChanged, this, [this] { tqSistema::SenzaEccezioni([this] { Criterio(); }); });
    // A date counts only while the invoice box is ticked, and a half-typed one that LeggiData
    // cannot read is ignored, so the selection is not rebuilt on incomplete input.
    for (QLineEdit *casella : {txtDa, txtA})
        connect(casella, &QLineEdit::textChanged, this, [this](const QString &testo) {
            if (chkFatture->isChecked() && DateItaliane::LeggiData(testo).isValid())
                tqSistema::SenzaEccezioni([this] { Criterio(); });
        });
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { tqSistema::SenzaEccezioni([this] { Sfoglia(); }); });
    etcDestinatari->installEventFilter(this);
    // The subject field is watched for focus, so that eventFilter can propose the document title.
    txtOggetto->installEventFilter(this);

    // Called after the widgets and connections exist, because the overrides of this class work on
    // them.
    CreaFrame();
}

// Closes the catalogue only if this window opened it and it is still open; a connection found
// already open belongs to someone else and is left alone.
frmEmailInterno::~frmEmailInterno()
{
    if (m_catalogoAperto && tg::DatabaseAperto(ConnessioneCatalogo))
        tg::ChiudiDatabase(ConnessioneCatalogo);
}

void frmEmailInterno::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // No database path is handed to the frame; the window opens the catalogue itself under its own
    // connection name.
    cDatabase.clear();
    nInput = NumeroDati;
    // An open connection is reused and the ownership flag is not set, which is what the destructor
    // looks at. A failed opening is reported but does not stop the window.
    if (!tg::DatabaseAperto(ConnessioneCatalogo)) {
        try {
            m_catalogoAperto = tg::ApriDatabase(tg::PercorsoDocumenti, QStringLiteral("Catalogo"), ConnessioneCatalogo);
        } catch (const std::exception &e) {
            // The number's check then says that the catalogue cannot be read.
            Segnala(e);
        }
    }
    // Marks the shared recipient list as serving this window; frmElaboraDocumento sets the same
    // flag to false.
    ClientiSelezionatiOspite::ImpostaEmailInterno(true);
}

void frmEmailInterno::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    cDato &documento = aDati[DatoDocumento];
    // The callback can run long after this method, so it holds QPointers, which become null when
    // their widget is destroyed. If the number field is gone, the control passed by the caller is
    // used instead.
    documento.LegaElencoF4([codice = QPointer<QWidget>(txtDocumento),
                            etichetta = QPointer<QLabel>(etcLabel[LblTitolo])](QWidget *controllo, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->EseguiElenco(QStringLiteral("ElencoDocumentiStandardF4"), codice ? codice.data() : controllo,
                                     etichetta.data());
    });
    CampiPosta::VerificaDocumentoStandard(documento, ConnessioneCatalogo, etcLabel[LblTitolo]);
    // Binds the programme field with its description label, then limits it to 12 characters,
    // without spaces and in capitals.
    CampiStampa::ImpostaSiglaProgramma(aDati[DatoProgramma], txtProgramma, etcLabel[LblProgramma]);
    aDati[DatoProgramma].LunghezzaMassima(12);
    aDati[DatoProgramma].SenzaSpazi(true);
    aDati[DatoProgramma].Maiuscolo(true);
    aDati[DatoProgramma].ControllaAllUscita(true);
    // The four status boxes are linked.
    const QList<cDato *> stati = {&aDati[DatoAttivo], &aDati[DatoSospesi], &aDati[DatoFineAssistenza],
                                  &aDati[DatoFatture]};
    // Each box receives the other three as its linked data. For DatoAttivo the list holds
    // DatoSospesi, DatoFineAssistenza and DatoFatture; a box must not appear in its own list,
    // hence the removal from a copy.
    for (cDato *s : stati) {
        QList<cDato *> altri = stati;
        altri.removeOne(s);
        s->DatiCollegati(altri);
    }
}

// Prepares an empty card. The ready flag is lowered first and raised last, so text changes caused
// by the default values cannot reach the stored selection through Criterio.
void frmEmailInterno::SchedaAzzera(DatiScheda &aDati, QString &)
{
    m_schedaPronta = false;
    const QDate prima = SelezioneEmailInterno::PrimaFatturaAperta(Azienda());
    // Without an open invoice there is no valid first date, and the field is left as it is.
    if (prima.isValid())
        aDati[DatoDa].Valore(DateItaliane::FormatoData(prima));
    aDati[DatoA].Valore(DateItaliane::FormatoData(Orologio::Oggi()));
    txtDa->setEnabled(false);
    txtA->setEnabled(false);
    // Forgets the previous document, so the next PreparaCopia makes a new copy even for the same
    // number and earlier edits are dropped.
    m_ultimoDocumento = 0;
    m_pronta = false;
    // Counts without selecting: the recipients stored by an earlier run remain and their number is
    // shown.
    ContaDestinatari();
    m_schedaPronta = true;
}

void frmEmailInterno::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::SchedaInput && Frame())
        Frame()->ButtonOK()->setText(QStringLiteral("&Invia Email"));
}

// Reports the card as unmodified whatever has been typed, since its fields are parameters for a
// mailing and not a record to save.
void frmEmailInterno::SchedaModificata(DatiScheda &, bool &lModificata)
{
    lModificata = false;
}

// Takes over the command that opens the editor and marks it as handled; other commands pass
// through untouched.
void frmEmailInterno::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("ModificaDocumento")) {
        AnnullaComando = true;
        ModificaDocumento();
    }
}

// Fills only blank dates: the start with the first open invoice, if there is one, and the end with
// today. When the invoice box is ticked, setText also triggers the textChanged handler and so
// refreshes the selection.
void frmEmailInterno::CompletaDate()
{
    if (txtDa->text().trimmed().isEmpty()) {
        const QDate prima = SelezioneEmailInterno::PrimaFatturaAperta(Azienda());
        if (prima.isValid())
            txtDa->setText(DateItaliane::FormatoData(prima));
    }
    if (txtA->text().trimmed().isEmpty())
        txtA->setText(DateItaliane::FormatoData(Orologio::Oggi()));
}

// Serves both the check of a single field on exit and the check of the whole card before sending.
// Setting Annulla refuses the input.
void frmEmailInterno::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    if (nControllo == DatoDocumento) {
        // An empty number is accepted here so the user can leave the field; it is refused only by
        // the check of the whole card.
        if (!txtDocumento->text().trimmed().isEmpty() && !PreparaCopia())
            Annulla = true;
        return;
    }
    if (nControllo == DatoDa || nControllo == DatoA) {
        CompletaDate();
        return;
    }
    // Other single fields, such as the programme code, need no further check here.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    // Must precede the recipient check below, because filling a date can rebuild the selection.
    CompletaDate();
    if (txtDocumento->text().trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun Documento selezionato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    if (SelezioneClienti::Archivio(Azienda()).Selezionati() == 0) {
        tqSistema::Messaggio(QStringLiteral("Nessun Cliente selezionato!"), tqSistema::vbExclamation, windowTitle());
        Annulla = true;
        return;
    }
    // The interval is checked only when invoices are a criterion. An end before the start is
    // refused, while equal dates pass. Focus moves to the start date only if that field can take
    // it.
    if (chkFatture->isChecked() && DateItaliane::LeggiData(txtA->text()) < DateItaliane::LeggiData(txtDa->text())) {
        tqSistema::Messaggio(QStringLiteral("Intervallo date errato!"), tqSistema::vbExclamation, windowTitle());
        if (txtDa->isEnabled())
            txtDa->setFocus(Qt::OtherFocusReason);
        Annulla = true;
        return;
    }
    // Left for last so that files are touched only when the rest of the card is acceptable;
    // PreparaCopia shows its own message on failure.
    if (!PreparaCopia())
        Annulla = true;
}

// Runs after validation has left a current working copy. The document is read once into memory and
// expanded from there for each customer.
void frmEmailInterno::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    // Counts again, because the selection is stored outside this window and may have changed since
    // the last display. The question and the total in the context then use the same number.
    ContaDestinatari();
    const QString documento = de::LeggiFile(FileTemporaneo());
    if (tqSistema::Messaggio(QStringLiteral("Stai per inviare ") + QString::number(m_destinatari) +
                                 QStringLiteral(" E-Mail.\r\nVuoi continuare?"),
                             tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes)
        return;
    const auto connessione = Azienda();
    // Passed by reference to each send and read afterwards, so it must live beyond the loop.
    // Subject, signature and attachment are taken from the card once and are the same for all
    // recipients; only the expanded document differs.
    mMacro::ContestoEMail contesto{.finestra = this,
                                   .cDidascalia = windowTitle(),
                                   .cTitolo = etcLabel[LblTitolo]->text(),
                                   .nTotale = m_destinatari,
                                   .connessione = connessione,
                                   .interlocutore = DialogoEMailUnione::Interlocutore(),
                                   .cOggetto = txtOggetto->text(),
                                   .lFirma = chkFirma->isChecked(),
                                   .cAllegato = txtAllegato->text()};
    (void)mMacro::EspandiMacro(connessione, documento, false, [&](const QString &copia, qint32 id) {
        return mMacro::InviaEmailInterno(contesto, copia, id);
    });
    // Needs the context as the sends left it, so it comes after EspandiMacro has returned.
    DialogoEMailUnione::SegnalaFermata(contesto);
}

void frmEmailInterno::VisualizzaSelezionati(qint32 nClienti)
{
    etcNumeroDestinatari->setText(QLatin1Char('(') + QString::number(nClienti) +
                                  QStringLiteral(" destinatari attualmente selezionati)"));
}

// Common entry for changes to the criteria. Selecting comes before counting because the count is
// read from the stored selection.
void frmEmailInterno::Criterio()
{
    // The frame setting up the card changes no selection: the one an earlier run left is shown.
    if (!m_schedaPronta)
        return;
    SelezionaDestinatari();
    ContaDestinatari();
}

// Copies the card into the criteria and replaces the selection. The dates are passed even when the
// invoice box is off, together with lFatture, which tells whether that criterion was chosen. The
// result is ignored because ContaDestinatari reads the stored count.
void frmEmailInterno::SelezionaDestinatari()
{
    SelezioneEmailInterno::Criteri c;
    c.lAttivo = chkAttivo->isChecked();
    c.lSospesi = chkSospesi->isChecked();
    c.lFineAssistenza = chkFineAssistenza->isChecked();
    c.lFatture = chkFatture->isChecked();
    c.dDa = DateItaliane::LeggiData(txtDa->text());
    c.dA = DateItaliane::LeggiData(txtA->text());
    c.cProgramma = txtProgramma->text();
    c.dOggi = Orologio::Oggi();
    (void)SelezioneEmailInterno::Seleziona(Azienda(), c);
}

// Keeps the number in m_destinatari as well as on screen; SchedaConferma uses it for the question
// and for the total.
void frmEmailInterno::ContaDestinatari()
{
    m_destinatari = SelezioneClienti::Archivio(Azienda()).Selezionati();
    VisualizzaSelezionati(m_destinatari);
}

// Turns the typed number into a working copy and returns false, after a message, if that fails.
// The number first gives the record id, the id gives the record, and the title of the record gives
// the file path.
bool frmEmailInterno::PreparaCopia()
{
    const int numero = txtDocumento->text().trimmed().toInt();
    // Protects the user's edits. With 12 already prepared, a further check of 12 returns at once
    // and keeps the edited file; typing 15 goes on and replaces it.
    if (m_pronta && numero == m_ultimoDocumento)
        return true;
    const DocumentiStandard::Archivio catalogo = Catalogo();
    const std::optional<qint32> id = catalogo.AltroConNumero(numero, 0);
    const std::optional<DocumentiStandard::Documento> d = id ? catalogo.Leggi(*id) : std::nullopt;
    if (!d) {
        tqSistema::Messaggio(QStringLiteral("Documento standard inesistente!"), tqSistema::vbExclamation,
                             windowTitle());
        return false;
    }
    etcLabel[LblTitolo]->setText(d->cTitolo);
    const QString originale = catalogo.Percorso(d->cTitolo);
    // QFile::copy refuses an existing target, so the old copy is removed first. Should the new
    // copy then fail, m_pronta is cleared, otherwise a return to the old number would be accepted
    // with no file behind it.
    QFile::remove(FileTemporaneo());
    if (!QFileInfo(originale).isFile() || !QFile::copy(originale, FileTemporaneo())) {
        m_pronta = false;
        tqSistema::Messaggio(QStringLiteral("Il file del documento standard non esiste:\r\n") + originale,
                             tqSistema::vbExclamation, windowTitle());
        return false;
    }
    // The number is remembered only after a successful copy, so a failed attempt is tried again in
    // full.
    m_ultimoDocumento = numero;
    m_pronta = true;
    return true;
}

// Opens the working copy in the editor. Going through PreparaCopia means that reopening the same
// document shows the changes already made.
void frmEmailInterno::ModificaDocumento()
{
    if (txtDocumento->text().trimmed().isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento selezionato!"), tqSistema::vbCritical, windowTitle());
        return;
    }
    if (!PreparaCopia())
        return;
    QLabel *attesa = etcLabel[LblAttesa];
    attesa->show();
    // Gives the waiting label a chance to appear before the editor is started.
    QCoreApplication::processEvents();
    (void)mEditor::ApriEditor(de::Temporaneo, tqVersioni::CartellaTemp());
    attesa->hide();
}

// Chooses one existing file as the attachment. Cancelling yields an empty list and clears the
// field, so the mailing then goes without an attachment.
void frmEmailInterno::Sfoglia()
{
    QFileDialog dialogo(this, QString(), QDir::homePath(), QStringLiteral("Tutti i file (*)"));
    dialogo.setObjectName(QStringLiteral("dlgCommon"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList scelti = dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles() : QStringList();
    txtAllegato->setText(scelti.isEmpty() ? QString() : QDir::toNativeSeparators(scelti.first()));
}

// Handles the recipients link, which is a plain label without a clicked signal, and the focus on
// the subject.
bool frmEmailInterno::eventFilter(QObject *o, QEvent *e)
{
    if (o == etcDestinatari && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        tqSistema::SenzaEccezioni([] { tqComandi::EseguiComando(QStringLiteral("ClientiSelezionati2")); });
        return true;
    }
    // Proposes the document title only while the subject is empty, so typed text is never
    // replaced. The event still goes to the base class, and the field receives focus as usual.
    if (o == txtOggetto && e->type() == QEvent::FocusIn && txtOggetto->text().isEmpty())
        txtOggetto->setText(etcLabel[LblTitolo]->text().trimmed());
    return FinestraRecord::eventFilter(o, e);
}
