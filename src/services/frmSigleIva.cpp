/*
 * Edits the company's VAT codes, where the rate governs the exemption nature, the legal reference
 * and the stamp-duty box. A rate above zero clears and locks nature and reference and hides the
 * box; with a zero rate, the check of the whole card wants both filled. Choosing a nature stores a
 * filter in the session, and a reference found in the archive sets the nature in turn. Another
 * session value, switched by the panel's link, tells whether only the new codes are wanted. A
 * small service object lets the company session have the open windows of this kind read their data
 * again.
 */
#include "services/frmSigleIva.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/ManutenzioneAzienda.h"
#include "database/ServiziAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "services/frmCambiaSiglaIva.h"
#include "shell/Avvio.h"
#include "shell/RegistroFinestre.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tg = tqGestioneTabelle;

namespace {

const QString Acapo = QStringLiteral("\r\n");
// Under this key a non-empty session value means only the new codes and an empty one means all;
// the text stored is the key itself.
const QString ChiaveNuovo = QStringLiteral("Nuovo");
const QString ChiavePannello = QStringLiteral("HtmlDettagli");
// Holds a condition on AswNatura, or an empty text when no nature is chosen; cmbNatura_Click
// writes it.
const QString ChiaveFiltroEsenzioni = QStringLiteral("EsenzioneNatura");
const QString MessaggioInRicerca = QStringLiteral("NON è possibile eseguire il comando in fase di Ricerca (F4).");

// Descriptors.
enum : quint8 {
    DatoCodice = 0,
    DatoDescrizione,
    DatoAliquota,
    DatoNatura,
    DatoSigla,
    DatoTipoEsenzione,
    DatoMarcaBollo,
    NumeroDati
};

// Nature and reference are not marked obbligatorio because they are needed only with a zero rate,
// which SchedaValidate checks.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCodice,
     .controllo = "txtCodice",
     .etichetta = "Codice",
     .lunghezza = 5,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione",
     .lunghezza = 50,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoAliquota,
     .controllo = "txtAliquota",
     .etichetta = "Aliquota",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 5,
     .minimo = 0,
     .massimo = 100},
    {.n = DatoNatura, .controllo = "cmbNatura"},
    {.n = DatoSigla,
     .controllo = "txtSigla",
     .etichetta = "Sigla in contabilità",
     .lunghezza = 5,
     .maiuscolo = true,
     .senzaSpazi = true},
    {.n = DatoTipoEsenzione,
     .controllo = "txtTipoEsenzione",
     .etichetta = "Tipo Esenzione",
     .lunghezza = 7,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
    {.n = DatoMarcaBollo, .controllo = "chkMarcaBollo"},
};

// The text of a failure, for the messages.
QString descrizioneErrore(const std::exception &e)
{
    return CauseErrori::Eccezione(e);
}

// Tells a refusal by this archive from other failures. Number and origin must both match, since
// ArchivioRaggruppamenti has a Rifiutata number too.
bool rifiutata(const std::exception &e)
{
    const auto *errore = dynamic_cast<const Errore *>(&e);
    return errore && errore->Numero() == ArchivioSigleIva::Rifiutata && errore->Origine() == "ArchivioSigleIva";
}

// The company session reaches the open VAT-codes windows through this.
class ServizioSigleIva final : public ServiziAzienda::FinestraSigleIva
{
public:
    bool Aperta() override { return !finestre().isEmpty(); }
    void RileggeDatabase() override
    {
        // The windows are collected first and held by QPointer, so one destroyed during an earlier
        // re-read becomes null and is skipped. A window whose frame is not initialised yet is left
        // out as well.
        for (const QPointer<frmSigleIva> &w : finestre())
            if (w && w->tqExplorerBar1() && w->tqExplorerBar1()->Inizializzato())
                w->tqExplorerBar1()->RileggeDatabase();
    }

private:
    static QList<QPointer<frmSigleIva>> finestre()
    {
        QList<QPointer<frmSigleIva>> trovate;
        for (QWidget *w : RegistroFinestreCaricate::Finestre())
            if (auto *f = qobject_cast<frmSigleIva *>(w))
                trovate << f;
        return trovate;
    }
};

} // namespace

frmSigleIva::frmSigleIva(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmSigleIva"),
                      .didascalia = QStringLiteral("Sigle Iva"),
                      .larghezza = 9600,
                      .altezza = 6600,
                      .numeroDati = NumeroDati},
                     parent)
{
    // The window opens on the codes valid from 2021, with an empty panel.
    mDittaInLinea::ValoreSessione(ChiavePannello, QString());
    mDittaInLinea::ValoreSessione(ChiaveNuovo, ChiaveNuovo);
    // Created only when missing: unlike the two values above, a filter already in the session
    // survives the opening of this window.
    if (!mDittaInLinea::EsisteValoreSessione(ChiaveFiltroEsenzioni))
        mDittaInLinea::ValoreSessione(ChiaveFiltroEsenzioni, QString());

    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    // The label goes in column 0 and the field starts in column 1; with colonne = 3 it spans
    // columns 1 to 3.
    const auto riga = [&](int r, QLabel *etichetta, QWidget *campo, int colonne = 1) {
        g->addWidget(etichetta, r, 0);
        g->addWidget(campo, r, 1, 1, colonne);
    };
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtAliquota = new QLineEdit(corInput0);
    txtAliquota->setObjectName(QStringLiteral("txtAliquota"));
    txtAliquota->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbNatura = new QComboBox(corInput0);
    cmbNatura->setObjectName(QStringLiteral("cmbNatura"));
    cmbNatura->setEditable(false);
    // Filled before the signal is connected below, so that adding the items does not run
    // cmbNatura_Click and empty the session filter.
    cmbNatura->addItems(Nature());
    txtTipoEsenzione = new QLineEdit(corInput0);
    txtTipoEsenzione->setObjectName(QStringLiteral("txtTipoEsenzione"));
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    chkMarcaBollo = new QCheckBox(QStringLiteral("Marca da Bollo"), corInput0);
    chkMarcaBollo->setObjectName(QStringLiteral("chkMarcaBollo"));

    riga(0, Etichetta(corInput0, 0, QStringLiteral("Sigla Iva")), txtCodice);
    riga(1, Etichetta(corInput0, 1, QStringLiteral("Descrizione")), txtDescrizione, 3);
    riga(2, Etichetta(corInput0, 2, QStringLiteral("Aliquota di calcolo")), txtAliquota);
    riga(3, Etichetta(corInput0, 3, QStringLiteral("Natura Esenzione")), cmbNatura, 3);
    riga(4, Etichetta(corInput0, 4, QStringLiteral("Riferimento Normativo")), txtTipoEsenzione);
    g->addWidget(Etichetta(corInput0, 6), 4, 2, 1, 2);
    riga(5, Etichetta(corInput0, 5, QStringLiteral("Sigla in contabilità (solo Utenti Norvel)")), txtSigla);
    g->addWidget(chkMarcaBollo, 6, 1, 1, 3);
    g->setColumnStretch(3, 1);
    g->setRowStretch(7, 1);
    // Label 6 belongs to the legal reference: InizializzaInput hands it to the field's lookup and
    // check, and SchedaValidate reads its text.
    etcLabel[6]->hide();

    // textChanged is also emitted for text set by the program, so loading a record applies the
    // rate's rules too.
    connect(txtAliquota, &QLineEdit::textChanged, this, &frmSigleIva::txtAliquota_Change);
    connect(cmbNatura, &QComboBox::currentIndexChanged, this, &frmSigleIva::cmbNatura_Click);

    CreaFrame();
}

frmSigleIva::~frmSigleIva() = default;

void frmSigleIva::RegistraServizio()
{
    // Being static, the object outlives the windows, and repeated calls register the same one.
    static ServizioSigleIva servizio;
    ServiziAzienda::RegistraFinestraSigleIva(&servizio);
}

const QStringList &frmSigleIva::Nature()
{
    // The position is the number of the nature: entry 4 is N4, and 0 means no choice. The saved
    // value, the session filter and SchedaValidate depend on this order.
    static const QStringList nature{QStringLiteral("Seleziona"),
                                    QStringLiteral("N1 - Escluso ex art.15"),
                                    QStringLiteral("N2 - Non soggetto (da N2.1 a N2.2)"),
                                    QStringLiteral("N3 - Non Imponibile (da N3.1 a N3.6)"),
                                    QStringLiteral("N4 - Esente"),
                                    QStringLiteral("N5 - Regime del Margine"),
                                    QStringLiteral("N6 - Inversione contabile (da N6.1 a N6.9)"),
                                    QStringLiteral("N7 - IVA assolta in altro stato UE")};
    return nature;
}

QString frmSigleIva::HtmlPannello(bool soloNuove)
{
    // soloNuove is the present state, so the link offers the opposite one; its command comes back
    // to MenuComando as "Nuovo".
    return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\"><tr><td><p class=\"Comando\">"
                          "<a href=\"#CMD:Nuovo\">") +
           (soloNuove ? QStringLiteral("Visualizza Tutte le Sigle") : QStringLiteral("Visualizza solo Nuove Sigle")) +
           QStringLiteral("</a></p></td></tr></table>");
}

ArchivioSigleIva frmSigleIva::Archivio() const
{
    // When the tables database is not open the second connection is null, and the archive is built
    // with the company connection alone.
    return ArchivioSigleIva(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                            tg::DatabaseAperto(MainModulo::ConnessioneTabelle)
                                ? tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle)
                                : nullptr);
}

QString frmSigleIva::TestoColonnaCorrente(int colonna) const
{
    return TestoElenco(Frame(), colonna);
}

bool frmSigleIva::InRicerca() const
{
    // With three windows loaded the answer is true whatever the frame says; with two or fewer the
    // frame's own flag decides.
    return RegistroFinestreCaricate::Conteggio() > 2 || Frame()->InRicerca();
}

// ---- Frame events ------------------------------------------------------------------

void frmSigleIva::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoCodice].Direttiva(
        DirettiveCampo::CodiceEsistente(mDittaInLinea::ConnessioneAzienda, ArchivioSigleIva::QueryCodiceEsistente()));
    cDato &esenzione = aDati[DatoTipoEsenzione];
    esenzione.LegaElencoF4(frmMain::Istanza(), QStringLiteral("ElencoASWSigleIvaF4"), txtTipoEsenzione, etcLabel[6]);
    esenzione.Direttiva(DirettiveCampo::VerificaCodice(
        MainModulo::ConnessioneTabelle, ArchivioSigleIva::QueryTipoEsenzione(), etcLabel[6], QStringLiteral("Des")));
}

void frmSigleIva::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    if (cComando == QLatin1String("CambiaSiglaIva") || cComando == QLatin1String("ImportazioneSigleIva")) {
        if (InRicerca()) {
            AnnullaComando = true;
            tqSistema::Messaggio(MessaggioInRicerca, tqSistema::vbInformation, windowTitle());
            return;
        }
        if (cComando == QLatin1String("CambiaSiglaIva")) {
            auto *cambia = new frmCambiaSiglaIva(this);
            cambia->setAttribute(Qt::WA_DeleteOnClose);
            cambia->ImpostaSiglaDaCambiare(TestoColonnaCorrente(0).trimmed(), TestoColonnaCorrente(1).trimmed());
            RegistroFinestre::MostraModale(cambia);
            Frame()->RileggeDatabase();
        } else {
            // Asks first, and has the list re-read through the company session.
            mDittaInLinea::AggiornaSigleIva(mDittaInLinea::ConnessioneAzienda, true);
        }
        return;
    }
    if (cComando == QLatin1String("Nuovo")) {
        // Works as a switch: an empty value, meaning all codes, becomes the key's text, and a
        // filled one becomes empty. The new value must be stored before the panel is refreshed,
        // since AggiornaPannelloSigle reads it back.
        const bool soloNuove = mDittaInLinea::ValoriSessione(ChiaveNuovo).toString().isEmpty();
        mDittaInLinea::ValoreSessione(ChiaveNuovo, soloNuove ? ChiaveNuovo : QString());
        AggiornaPannelloSigle();
        Frame()->RileggeDatabase();
    }
}

void frmSigleIva::SchedaAzzera(DatiScheda &, QString &)
{
    txtCodice->setEnabled(true);
    // Position 0 also empties the reference and the session filter, through cmbNatura_Click.
    ImpostaNatura(0);
    cmbNatura->setEnabled(true);
    chkMarcaBollo->show();
}

void frmSigleIva::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // The code of an existing record is not editable; SchedaAzzera opens the box again.
    txtCodice->setEnabled(false);
    const std::optional<SiglaIva> sigla = Archivio().Leggi(IDRecord);
    if (!sigla)
        return;
    aDati[DatoCodice].Valore(sigla->codice.trimmed());
    aDati[DatoDescrizione].Valore(sigla->descrizione);
    // Set before nature and reference: a rate above zero runs txtAliquota_Change, which clears
    // both and would wipe the stored values if it came after them.
    aDati[DatoAliquota].Valore(sigla->aliquota.formatta(QStringLiteral("0.00")));
    // The nature before the reference: its Click handler empties the reference.
    ImpostaNatura(sigla->natura >= 0 && sigla->natura < Nature().size() ? sigla->natura : 0);
    aDati[DatoSigla].Valore(sigla->siglaContabilita);
    aDati[DatoTipoEsenzione].Valore(sigla->aswTipoEsenzione);
    // The record holds the exemption from the stamp while the box shows the stamp, hence the
    // negation; SchedaConferma passes the box's state as it is, in marcaBollo.
    chkMarcaBollo->setChecked(!sigla->esenzioneBollo);
    // A stored rate of 0 opens nature and reference and shows the stamp box, while 22 locks or
    // hides them. Label 6 is shown here too, which txtAliquota_Change does not do for a zero rate.
    const bool senzaAliquota = sigla->aliquota.isZero();
    cmbNatura->setEnabled(senzaAliquota);
    txtTipoEsenzione->setEnabled(senzaAliquota);
    etcLabel[6]->setVisible(senzaAliquota);
    chkMarcaBollo->setVisible(senzaAliquota);
}

void frmSigleIva::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    SchedaSiglaIva scheda;
    scheda.id = IDRecord;
    scheda.codice = aDati[DatoCodice].Valore().toString();
    scheda.descrizione = aDati[DatoDescrizione].Valore().toString();
    scheda.aliquota = tqGestioneStringhe::ConvertiImporto(aDati[DatoAliquota].Valore().toString());
    // A combo box without a selection gives -1, which becomes 0, no nature.
    scheda.natura = qMax(0, cmbNatura->currentIndex());
    scheda.siglaContabilita = aDati[DatoSigla].Valore().toString();
    scheda.aswTipoEsenzione = aDati[DatoTipoEsenzione].Valore().toString();
    scheda.marcaBollo = chkMarcaBollo->isChecked();
    try {
        // IDRecord changes only if Salva returns; after an exception it keeps the value it came
        // with.
        IDRecord = Archivio().Salva(scheda);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing was kept: the card stays with what was typed.
        Annulla = true;
        tqSistema::Messaggio(QStringLiteral("Errore durante il salvataggio della Sigla Iva, l'operazione viene "
                                            "annullata!") +
                                 Acapo + Acapo + QLatin1Char('(') + descrizioneErrore(e) + QLatin1Char(')'),
                             tqSistema::vbCritical, QStringLiteral("ERRORE"));
        return;
    }
    // Reached only after a successful save: from now on the code is locked as for a loaded record.
    txtCodice->setEnabled(false);
}

void frmSigleIva::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // A delete that fails is told as a failed operation; a refusal of the store as it is.
    bool fallita = false;
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione della sigla iva"),
        [this] {
            // An empty text stands for a code not in use. The code comes from the list's current
            // row and the id from the frame, so both have to name the same record.
            const auto uso = Archivio().Utilizzo(TestoColonnaCorrente(0));
            return uso == ArchivioSigleIva::Uso::Nessuno ? QString() : ArchivioSigleIva::MessaggioUso(uso);
        },
        [this, IDRecord, &fallita] {
            try {
                Archivio().Elimina(IDRecord);
            } catch (const std::exception &e) {
                // A refusal is passed on to the caller of this lambda; other failures are told
                // here and go no further, so fallita is their only trace.
                if (rifiutata(e))
                    throw;
                fallita = true;
                tqSistema::Messaggio(QStringLiteral("Errore durante l'eliminazione della Sigla Iva, l'operazione "
                                                    "viene annullata!") +
                                         Acapo + Acapo + QLatin1Char('(') + descrizioneErrore(e) + QLatin1Char(')'),
                                     tqSistema::vbCritical, QStringLiteral("ERRORE"));
            }
        },
        Annulla);
    // Set after EliminaConDomanda has returned, because it saw no exception and cannot report this
    // failure through Annulla itself.
    if (fallita)
        Annulla = true;
}

void frmSigleIva::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::Elenco)
        AggiornaPannelloSigle();
}

void frmSigleIva::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // Leaving the reference field only brings nature and stamp box into line with it; the tests
    // below are for the whole card.
    if (nControllo == DatoTipoEsenzione)
        txtTipoEsenzione_Validate();
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    const int natura = cmbNatura->currentIndex();
    // An enabled nature box stands for a zero rate, since txtAliquota_Change disables it above
    // zero. A rate of 0 with N4 and an empty reference is stopped; a rate of 22 passes.
    if (cmbNatura->isEnabled() && (txtTipoEsenzione->text().isEmpty() || natura <= 0)) {
        tqSistema::Messaggio(QStringLiteral("In presenza di 'Percentuale calcolo Iva' = 0 è necessario selezionare il "
                                            "campo 'Natura Esenzione' e valorizzare il campo 'Riferimento "
                                            "Normativo'"),
                             tqSistema::vbCritical, windowTitle());
        Annulla = true;
        cmbNatura->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString riferimento = etcLabel[6]->text();
    // The first two characters of label 6 are compared with the chosen nature: with position 3, a
    // text starting "N3.2" passes and one starting "N4" is stopped. An empty label skips the test.
    if (!riferimento.isEmpty() && natura > 0 && riferimento.left(2) != QStringLiteral("N%1").arg(natura)) {
        tqSistema::Messaggio(QStringLiteral("Il valore del campo 'Tipo Esenzione' non è compatibile con il valore del "
                                            "campo 'Natura Esenzione'"),
                             tqSistema::vbCritical, windowTitle());
        Annulla = true;
        if (txtTipoEsenzione->isEnabled())
            txtTipoEsenzione->setFocus(Qt::OtherFocusReason);
    }
}

// ---- Control events -----------------------------------------------------------------

void frmSigleIva::txtTipoEsenzione_Validate()
{
    const QString testo = txtTipoEsenzione->text();
    if (testo.isEmpty())
        return;
    const std::optional<RiferimentoNormativo> riferimento = Archivio().Riferimento(testo);
    // A reference that the archive does not find changes neither the nature nor the stamp box.
    if (!riferimento)
        return;
    // The nature digit after "N"; a reference without one leaves the nature as it is.
    const QString natura = riferimento->natura;
    // "N3.2" gives position 3. "N9" gives 9, outside the eight entries, and is ignored like 0. As
    // the position set is above 0, cmbNatura_Click does not empty the reference just typed.
    if (natura.size() >= 2 && natura.at(1).isDigit()) {
        const int posizione = natura.at(1).digitValue();
        if (posizione >= 1 && posizione < Nature().size())
            ImpostaNatura(posizione);
    }
    chkMarcaBollo->setChecked(!riferimento->esenteBollo);
}

void frmSigleIva::txtAliquota_Change()
{
    if (tqGestioneStringhe::ConvertiImporto(txtAliquota->text()) > Currency()) {
        // Also drops the session filter left by the nature chosen before.
        ImpostaNatura(0);
        cmbNatura->setEnabled(false);
        txtTipoEsenzione->clear();
        txtTipoEsenzione->setEnabled(false);
        etcLabel[6]->hide();
        chkMarcaBollo->hide();
    } else {
        // Only opens the controls again: what a rate above zero has cleared is not restored, so
        // going from 0 to 22 and back leaves nature and reference empty.
        cmbNatura->setEnabled(true);
        txtTipoEsenzione->setEnabled(true);
        chkMarcaBollo->show();
    }
}

void frmSigleIva::cmbNatura_Click()
{
    const int posizione = cmbNatura->currentIndex();
    // Emptied first, so that position 0 leaves no filter behind.
    mDittaInLinea::ValoreSessione(ChiaveFiltroEsenzioni, QString());
    if (posizione <= 0) {
        txtTipoEsenzione->clear();
        etcLabel[6]->hide();
    } else {
        // Position 3 gives Left(AswNatura,2)='N3', which also takes in finer codes such as N3.2.
        mDittaInLinea::ValoreSessione(ChiaveFiltroEsenzioni, QStringLiteral("Left(AswNatura,2)='N%1'").arg(posizione));
    }
}

void frmSigleIva::ImpostaNatura(int posizione)
{
    {
        // The combo box signals only a real change of position. With the signal blocked and the
        // handler called below, cmbNatura_Click runs exactly once, even when the position stays
        // the same.
        const QSignalBlocker blocco(cmbNatura);
        cmbNatura->setCurrentIndex(posizione);
    }
    cmbNatura_Click();
}

void frmSigleIva::AggiornaPannelloSigle()
{
    const bool soloNuove = !mDittaInLinea::ValoriSessione(ChiaveNuovo).toString().isEmpty();
    // Stored before RisolviMacro is called, so that the frame works on the new panel text.
    mDittaInLinea::ValoreSessione(ChiavePannello, HtmlPannello(soloNuove));
    // The panel's link runs its command as the page's links do (the frame follows links of HTML areas).
    Frame()->RisolviMacro();
}
