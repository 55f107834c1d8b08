/*
 * Runs the card from which a batch of invoices or pro-formas is prepared. The constructor builds
 * the controls, and PropostaNumerazione asks the batch engine for the next number and the smallest
 * date, which SchedaValidate then holds the input to. On confirmation SelezioneScheda turns the
 * controls into a selection, and SchedaConferma hands it to the engine with callbacks for its
 * questions and for the wait label. The number, the smallest date and the company values are
 * members shared by these steps, so the card has to be reset by SchedaAzzera before a run can use
 * them.
 */
#include "invoicing/FinestraPreparazioneLotto.h"

#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>

namespace tg = tqGestioneTabelle;
using namespace LottiDocumenti;

namespace {

// The window's size in twips.
constexpr int Larghezza = 7800;
constexpr int Altezza = 5400;

// Serves both the text put in the date field and the minimum named in the refusal message; 5 March
// is written 05/03 followed by the year. The field's text is read back with
// DateItaliane::LeggiData, so the two must keep agreeing.
const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// The fields: leaving the date, the number or the customer checks it, as
// Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = FinestraPreparazioneLotto::DatoData,
     .controllo = "txtData",
     .etichetta = "Data fatturazione",
     .tipoInput = cDato::InputData,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = FinestraPreparazioneLotto::DatoNumero,
     .controllo = "txtNumero",
     .etichetta = "Primo numero di fattura",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 9,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = FinestraPreparazioneLotto::DatoSingolo, .controllo = "chkSingolo", .etichetta = "Opzione singolo cliente"},
    {.n = FinestraPreparazioneLotto::DatoNominativo,
     .controllo = "txtNominativo",
     .etichetta = "Nominativo",
     .tipoInput = cDato::InputTesto,
     .lunghezza = 16,
     .controllaAllUscita = true},
};

// Kept out of Definizioni because its control is created for pro-formas only; InizializzaInput
// applies it when the combo exists.
const DefinizioneDato DefinizioneSeleziona = {
    .n = FinestraPreparazioneLotto::DatoSeleziona, .controllo = "cmbSeleziona", .etichetta = "Seleziona tipo cliente"};

QString Oggi()
{
    return Orologio::Oggi().toString(FormatoData);
}

} // namespace

// The number of descriptors follows the enum: DatoSeleziona is 4, so a pro-forma card has 5, while
// an invoice card stops at DatoNominativo, 3, and has 4. A descriptor added to the enum must keep
// DatoSeleziona last, or the invoice card would count one it has no control for.
FinestraPreparazioneLotto::FinestraPreparazioneLotto(TipoLotto tipo, const QString &nome, const QString &didascalia,
                                                     QWidget *parent)
    : FinestraRecord({.nome = nome,
                      .didascalia = didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = quint8(tipo == TipoLotto::ProForma ? DatoSeleziona + 1 : DatoNominativo + 1),
                      .elenco = false},
                     parent),
      m_tipo(tipo)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    txtData = new QLineEdit(corInput0);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setAlignment(Qt::AlignCenter);
    txtNumero = new QLineEdit(corInput0);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    chkSingolo = new QCheckBox(QStringLiteral("Singolo cliente"), corInput0);
    chkSingolo->setObjectName(QStringLiteral("chkSingolo"));
    txtNominativo = new QLineEdit(corInput0);
    txtNominativo->setObjectName(QStringLiteral("txtNominativo"));

    // The counter advances on the last widget of each row, so an optional row shifts the ones
    // below it: the "Singolo cliente" box lands on row 3 for pro-formas and on row 2 for invoices.
    int riga = 0;
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Data fatturazione")), riga, 0);
    g->addWidget(txtData, riga++, 1);
    g->addWidget(Etichetta(corInput0, 1, QStringLiteral("Primo numero di fattura")), riga, 0);
    g->addWidget(txtNumero, riga++, 1);
    // For invoices cmbSeleziona stays null, and the other methods test the pointer rather than the
    // batch type.
    if (tipo == TipoLotto::ProForma) {
        cmbSeleziona = new QComboBox(corInput0);
        cmbSeleziona->setObjectName(QStringLiteral("cmbSeleziona"));
        g->addWidget(Etichetta(corInput0, 4, QStringLiteral("Seleziona tipo clienti")), riga, 0);
        g->addWidget(cmbSeleziona, riga++, 1, 1, 2);
    }
    g->addWidget(chkSingolo, riga++, 0, 1, 3);
    g->addWidget(Etichetta(corInput0, 2, QStringLiteral("Nominativo")), riga, 0);
    g->addWidget(txtNominativo, riga, 1);
    // The number given to a label is its place in etcLabel: 3 is picked up again by
    // InizializzaInput and 8, the wait label below, by SchedaConferma. Renumbering one here means
    // changing it there.
    QLabel *etcNome = Etichetta(corInput0, 3);
    etcNome->setFrameShape(QFrame::Box);
    etcNome->setAutoFillBackground(true);
    g->addWidget(etcNome, riga++, 2);

    QFont grassetto = font();
    grassetto.setBold(true);
    if (tipo == TipoLotto::Fatture) {
        etcMessaggi = new QLabel(corInput0);
        etcMessaggi->setObjectName(QStringLiteral("etcMessaggi"));
        etcMessaggi->setAlignment(Qt::AlignCenter);
        etcMessaggi->setWordWrap(true);
        etcMessaggi->setFont(grassetto);
        g->addWidget(etcMessaggi, riga++, 0, 1, 3);
    }
    QLabel *attesa = Etichetta(corInput0, 8, QStringLiteral("Attendere prego, elaborazione in corso..."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->setFont(grassetto);
    // Hidden until the engine reports, through inizioScrittura, that it starts writing.
    attesa->hide();
    g->addWidget(attesa, riga++, 0, 1, 3);
    g->setColumnStretch(2, 1);
    // After the last increment riga is the first empty row; giving it the stretch keeps the filled
    // rows together at the top.
    g->setRowStretch(riga, 1);

    connect(chkSingolo, &QCheckBox::toggled, this, [this] { chkSingolo_Click(); });
    // The summary follows the customer field once it is checked, also when
    // the check refused the value (an accepted value refreshes it through
    // SchedaValidate): queued, so that the frame's check has run.
    connect(
        txtNominativo, &QLineEdit::editingFinished, this,
        [this] {
            if (Frame() && Frame()->RifiutoDetto(DatoNominativo))
                (void)Protetto(this, [this] { AnteprimaTotali(); });
        },
        Qt::QueuedConnection);
    // Any change of the date asks for the proposal of its year again.
    connect(txtData, &QLineEdit::textChanged, this, [this] { m_dataVerificata = false; });

    // Comes last because the definitions refer to the controls by object name, so these must exist
    // already. While this constructor runs virtual calls stop at this class: an AnteprimaTotali
    // reached from here is the empty one, not a derived window's.
    CreaFrame();
}

FinestraPreparazioneLotto::~FinestraPreparazioneLotto() = default;

MotoreLotti FinestraPreparazioneLotto::Motore() const
{
    // A new engine is built on the shared company connection for each call, so nothing held in an
    // engine object passes from a proposal to a later run.
    return MotoreLotti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void FinestraPreparazioneLotto::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoNominativo], etcLabel[3]);
    if (cmbSeleziona) {
        ApplicaDefinizioni(aDati, this, {&DefinizioneSeleziona, 1});
        // The order of the entries is part of the contract: SelezioneScheda casts the current
        // index straight to TipoClienti.
        cmbSeleziona->addItems({QStringLiteral("Tutti i clienti"),
                                QStringLiteral("Solo i clienti con fatturazione sospesa"),
                                QStringLiteral("Solo i clienti con fatturazione NON sospesa")});
    }
}

void FinestraPreparazioneLotto::SchedaAzzera(DatiScheda &aDati, QString &)
{
    // The proposal fills the number field and the smallest date for the current year, matching the
    // date of today set below.
    PropostaNumerazione(Orologio::Oggi().year());
    // The option keeps its state across a reset, so the customer field is aligned with it instead
    // of being simply disabled.
    txtNominativo->setEnabled(chkSingolo->isChecked());
    aDati[DatoData].Valore(Oggi());
    // Read before the summary is asked for, because SelezioneScheda copies m_azienda into the
    // selection.
    m_azienda = ValoriAzienda::DaAzienda();
    if (cmbSeleziona)
        cmbSeleziona->setCurrentIndex(0);
    AnteprimaTotali();
}

void FinestraPreparazioneLotto::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing of this card is kept: leaving it never asks, nor runs.
    lModificata = false;
}

// Called for one field or, with TuttaLaScheda, for the whole card. The date comes before the
// number because a new proposal rewrites the number field.
void FinestraPreparazioneLotto::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    const bool tutta = nControllo == tqFrame::TuttaLaScheda;
    if (tutta || nControllo == DatoData) {
        cDato &campoData = aDati[DatoData];
        if (campoData.Valore().toString().trimmed().isEmpty())
            campoData.Valore(Oggi());
        // The smallest date allowed: the frame bounds numbers only, so the
        // window holds the date to it, in the frame's words.
        const QDate digitata = DateItaliane::LeggiData(campoData.Valore().toString().trimmed());
        // The comparison is strict: with a minimum of 10/03/2025, 09/03/2025 is refused and
        // 10/03/2025 passes. Without a minimum, or with text that gives no valid date, this test
        // does not apply.
        if (m_dataMinima && digitata.isValid() && digitata < *m_dataMinima) {
            tqSistema::Messaggio(campoData.Etichetta() + QStringLiteral(" non può essere inferiore a ") +
                                     m_dataMinima->toString(FormatoData) + QStringLiteral("!"),
                                 tqSistema::vbExclamation, windowTitle());
            // The refusal marks the field, returns the focus to it and leaves at once, so neither
            // a new proposal nor the number check runs on a refused date.
            campoData.DatoValido(false);
            txtData->setFocus();
            Annulla = true;
            return;
        }
        // Done on leaving the field and not in the check of the whole card: the proposal
        // overwrites the first number, and at that point it would replace the one the user typed.
        // The flag protects a typed number in the same way when the user passes again through an
        // unchanged date.
        if (!tutta && !m_dataVerificata && digitata.isValid()) {
            PropostaNumerazione(digitata.year());
            // Set even when the proposal could not be read, since PropostaNumerazione swallows
            // that error; leaving the field again does not repeat the request until the date's
            // text changes.
            m_dataVerificata = true;
        }
    }
    if (tutta || nControllo == DatoNumero) {
        // Empty text and text that is not a number both convert to 0, so either one brings the
        // proposed number back.
        if (aDati[DatoNumero].Valore().toString().trimmed().toLongLong() == 0)
            ImpostaNumero();
    }
    // The summary follows the customer field alone; the check of the whole card does not refresh
    // it.
    if (nControllo == DatoNominativo)
        AnteprimaTotali();
}

void FinestraPreparazioneLotto::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    const QString titolo = windowTitle();
    QLabel *attesa = etcLabel[8];
    // Hides the label on every way out, also when the engine throws.
    const auto nascondi = qScopeGuard([attesa] { attesa->hide(); });

    MotoreLotti::Interlocutore interlocutore;
    // The callbacks hold titolo by reference, which is valid because the engine uses them during
    // Esegui, while this method is still running.
    interlocutore.conferma = [&titolo](const QString &domanda, int) {
        return tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion, titolo) == tqSistema::vbYes;
    };
    // Asked as the invoice editor asks its own: No preselected.
    interlocutore.bollo = [&titolo](const QString &domanda, int) {
        return tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                    titolo) == tqSistema::vbYes;
    };
    // The repaint and the event pass let the label appear before the writing occupies the thread.
    // User input is excluded, so a click cannot start something else on the card in the meantime.
    interlocutore.inizioScrittura = [attesa] {
        attesa->show();
        attesa->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };

    MotoreLotti motore = Motore();
    const MotoreLotti::Risultato risultato = motore.Esegui(SelezioneScheda(), interlocutore);
    // Hidden before the messages: the guard would act only at the end of the method, leaving the
    // wait text visible behind them.
    attesa->hide();
    // After a run that ends at number 120 the next is 121. The number field and its minimum are
    // not rewritten here; ImpostaNumero takes the new value when it is next called.
    if (risultato.esito == MotoreLotti::Esito::Eseguito)
        m_prossimoNumero = risultato.nUltimoNumero + 1;
    // A failed run says why on the line after its own words.
    if (risultato.esito == MotoreLotti::Esito::Errore && !risultato.causa.isEmpty())
        tqSistema::Messaggio(risultato.messaggio + QStringLiteral("\r\n") + risultato.causa, risultato.stile, titolo);
    else if (!risultato.messaggio.isEmpty())
        tqSistema::Messaggio(risultato.messaggio, risultato.stile, titolo);
    // The documents are written; only the closing of the pro-formas they invoiced failed.
    if (risultato.esito == MotoreLotti::Esito::Eseguito && !risultato.causa.isEmpty())
        tqSistema::Messaggio(QStringLiteral("Lo stato delle fatture pro-forma fatturate non è stato aggiornato.\r\n") +
                                 risultato.causa,
                             tqSistema::vbExclamation, titolo);
}

// ---- Control events -----------------------------------------------------------------

void FinestraPreparazioneLotto::chkSingolo_Click()
{
    const bool singolo = chkSingolo->isChecked();
    txtNominativo->setEnabled(singolo);
    // The focus moves after the field has been enabled, because a disabled widget cannot take it.
    if (singolo)
        txtNominativo->setFocus();
    (void)Protetto(this, [this] { AnteprimaTotali(); });
}

// ---- Procedures ------------------------------------------------------------------

LottiDocumenti::Selezione FinestraPreparazioneLotto::SelezioneScheda() const
{
    // Reads the controls and not the frame's data, so a summary can be made from a card not yet
    // confirmed. The customer's code is copied even when lSingolo is false; whoever uses the
    // selection has to look at the flag.
    LottiDocumenti::Selezione s;
    s.tipo = m_tipo;
    s.dData = DateItaliane::LeggiData(txtData->text().trimmed());
    // Text that is not a number gives 0. The nine digits allowed by the definition reach 999999999
    // at most, which fits in 32 bits.
    s.nPrimoNumero = qint32(txtNumero->text().trimmed().toLong());
    s.lSingolo = chkSingolo->isChecked();
    s.cCliente = txtNominativo->text().trimmed();
    // A combo with nothing selected has index -1, which qMax turns into 0, the entry for all
    // customers.
    if (cmbSeleziona)
        s.tipoClienti = TipoClienti(qMax(0, cmbSeleziona->currentIndex()));
    s.azienda = m_azienda;
    return s;
}

void FinestraPreparazioneLotto::PropostaNumerazione(int nAnno)
{
    Proposta proposta;
    // The only step inside the try is the reading; the members and fields change after it, so a
    // failure cannot leave a new number beside an old minimum.
    try {
        proposta = Motore().PropostaNumerazione(m_tipo, nAnno);
    } catch (const Errore &) {
        // A proposal that cannot be read leaves the number and the minimums.
        return;
    }
    m_prossimoNumero = proposta.nNumero;
    if (proposta.dDataMinima) {
        m_dataMinima = proposta.dDataMinima;
        // The minimum is kept twice: in the descriptor, and in m_dataMinima, which SchedaValidate
        // compares with the typed date.
        Frame()->aDati(DatoData).ValoreMinimo(*m_dataMinima);
    }
    ImpostaNumero();
}

// Value and minimum move together: when the next number is 57 the field shows 57, and 57 is also
// the lowest number the frame accepts.
void FinestraPreparazioneLotto::ImpostaNumero()
{
    cDato &numero = Frame()->aDati(DatoNumero);
    numero.Valore(QString::number(m_prossimoNumero));
    numero.ValoreMinimo(m_prossimoNumero);
}
