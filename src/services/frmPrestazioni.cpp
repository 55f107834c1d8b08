#include "services/frmPrestazioni.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/ContestoStampa.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "services/GrigliaAbbonati.h"
#include "services/StampaElencoPrestazioni.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Prestazioni Predefinite");

// The window's size in twips.
constexpr int Larghezza = 11400;
constexpr int Altezza = 7800;

// Descriptors.
enum : quint8 {
    DatoSigla = 0,
    DatoDescrizione,
    DatoRigaInFattura,
    DatoSiglaIva,
    DatoImportoSuggerito,
    DatoRichiestaQta,
    DatoRaggruppamento,
    DatoRicavo,
    DatoTipoAddebito,
    DatoImportoAvviamento,
    DatoIntervallo,
    DatoDa,
    DatoA,
    NumeroDati
};

// The description labels of the looked-up codes, and the amounts' captions.
enum : int {
    EtcAvviamento = 1,
    EtcImportoSuggerito = 5,
    EtcRaggruppamento = 8,
    EtcSiglaIva = 20,
    EtcRicavo = 23,
    EtcDa = 75,
    EtcA = 76
};

} // namespace

QStringList frmPrestazioni::TipiAddebito()
{
    return {QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)"),
            QStringLiteral("Altro addebito (Rimborsi, etc.)")};
}

frmPrestazioni::frmPrestazioni(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPrestazioni"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    // Input card 0: the service.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    const auto campo = [corInput0](const char *nome) {
        auto *c = new QLineEdit(corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    txtSigla = campo("txtSigla");
    txtDescrizione = campo("txtDescrizione");
    txtRigaInFattura = new QPlainTextEdit(corInput0);
    txtRigaInFattura->setObjectName(QStringLiteral("txtRigaInFattura"));
    txtRigaInFattura->setTabChangesFocus(true);
    txtRigaInFattura->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtImportoSuggerito = campo("txtImportoSuggerito");
    txtImportoSuggerito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkRichiestaQta = new QCheckBox(QStringLiteral("Richiesta quantità"), corInput0);
    chkRichiestaQta->setObjectName(QStringLiteral("chkRichiestaQta"));
    txtSiglaIva = campo("txtSiglaIva");
    cmbTipoAddebito = new QComboBox(corInput0);
    cmbTipoAddebito->setObjectName(QStringLiteral("cmbTipoAddebito"));
    txtRaggruppamento = campo("txtRaggruppamento");
    txtRicavo = campo("txtRicavo");
    txtImportoAvviamento = campo("txtImportoAvviamento");
    txtImportoAvviamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *linea = new QFrame(corInput0);
    linea->setFrameShape(QFrame::HLine);

    int r = 0;
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Sigla Prestazione")), r, 0);
    g0->addWidget(txtSigla, r++, 1);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("Descrizione per l'operatore")), r, 0);
    g0->addWidget(txtDescrizione, r++, 1, 1, 3);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Descrizione suggerita in fattura")), r, 0, Qt::AlignTop);
    g0->addWidget(txtRigaInFattura, r++, 1, 1, 3);
    g0->addWidget(Etichetta(corInput0, EtcImportoSuggerito, QStringLiteral("Importo suggerito")), r, 0);
    g0->addWidget(txtImportoSuggerito, r, 1);
    g0->addWidget(chkRichiestaQta, r++, 2);
    g0->addWidget(Etichetta(corInput0, 4, QStringLiteral("Sigla Iva")), r, 0);
    g0->addWidget(txtSiglaIva, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcSiglaIva), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, 6, QStringLiteral("Tipo Addebito")), r, 0);
    g0->addWidget(cmbTipoAddebito, r++, 1, 1, 3);
    g0->addWidget(linea, r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, 7, QStringLiteral("Altre Informazioni (facoltative)")), r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, 9, QStringLiteral("Raggruppamento statistico")), r, 0);
    g0->addWidget(txtRaggruppamento, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcRaggruppamento), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, 10, QStringLiteral("Codice ricavo in contabilità")), r, 0);
    g0->addWidget(txtRicavo, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcRicavo), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, EtcAvviamento, QStringLiteral("Importo Avviamento")), r, 0);
    g0->addWidget(txtImportoAvviamento, r++, 1);
    g0->setColumnStretch(3, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the subscribers.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaAbbonati(AbbonatiProgramma::Vista::Prestazione, corInput1);
    grdInput1->ImpostaCodice([this] { return txtSigla->text(); });
    g1->addWidget(grdInput1, 0, 0);

    // Print card 0: every service, or a range of codes.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    chkPrestazioni = new QCheckBox(QStringLiteral("Intervallo prestazioni da stampare"), corStampa0);
    chkPrestazioni->setObjectName(QStringLiteral("chkPrestazioni"));
    txtDa = new QLineEdit(corStampa0);
    txtDa->setObjectName(QStringLiteral("txtDa"));
    txtA = new QLineEdit(corStampa0);
    txtA->setObjectName(QStringLiteral("txtA"));
    gp->addWidget(chkPrestazioni, 0, 0, 1, 3);
    gp->addWidget(Etichetta(corStampa0, 77, QStringLiteral("da")), 1, 0);
    gp->addWidget(txtDa, 1, 1);
    gp->addWidget(Etichetta(corStampa0, EtcDa), 1, 2);
    gp->addWidget(Etichetta(corStampa0, 78, QStringLiteral("a")), 2, 0);
    gp->addWidget(txtA, 2, 1);
    gp->addWidget(Etichetta(corStampa0, EtcA), 2, 2);
    gp->setColumnStretch(2, 1);
    gp->setRowStretch(3, 1);
    connect(chkPrestazioni, &QCheckBox::toggled, this, &frmPrestazioni::chkPrestazioni_Click);
    txtDa->setEnabled(false);
    txtA->setEnabled(false);

    // Leaving a checked field runs its check, as Enter does.
    const struct
    {
        QLineEdit *campo;
        quint8 dato;
    } validati[] = {{txtSigla, DatoSigla},
                    {txtDescrizione, DatoDescrizione},
                    {txtSiglaIva, DatoSiglaIva},
                    {txtRaggruppamento, DatoRaggruppamento},
                    {txtRicavo, DatoRicavo},
                    {txtDa, DatoDa},
                    {txtA, DatoA}};
    for (const auto &v : validati)
        connect(v.campo, &QLineEdit::editingFinished, this, [this, dato = v.dato] { ValidaCampo(dato); });
    connect(txtImportoSuggerito, &QLineEdit::textChanged, this,
            [this] { EnfasiImporto(txtImportoSuggerito, etcLabel[EtcImportoSuggerito]); });
    connect(txtImportoAvviamento, &QLineEdit::textChanged, this,
            [this] { EnfasiImporto(txtImportoAvviamento, etcLabel[EtcAvviamento]); });

    m_frame = new tqExplorerBar(this, this);
}

frmPrestazioni::~frmPrestazioni()
{
    FinestraRecord::ScollegaCampi(this);
}

QLabel *frmPrestazioni::Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    return etcLabel[indice] = FinestraRecord::Etichetta(scheda, indice, testo);
}

ArchivioPrestazioni frmPrestazioni::Archivio() const
{
    return ArchivioPrestazioni(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmPrestazioni::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

// ---- Frame events ------------------------------------------------------------------

void frmPrestazioni::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
}

void frmPrestazioni::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    frmMain *principale = frmMain::Istanza();
    const QString queryPrestazione = QStringLiteral("SELECT Descrizione FROM Programmi WHERE SiglaProgramma='@VALORE'");

    cDato &sigla = aDati[DatoSigla];
    sigla.ControlloAssociato(txtSigla);
    sigla.Etichetta(QStringLiteral("Sigla"));
    sigla.TipoInput(cDato::InputTesto);
    sigla.LunghezzaMassima(12);
    sigla.Maiuscolo(true);
    sigla.SenzaSpazi(true);
    sigla.Obbligatorio(true);
    sigla.Direttiva(
        DirettiveCampo::CodiceEsistente(db, QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma='@VALORE'")));

    cDato &descrizione = aDati[DatoDescrizione];
    descrizione.ControlloAssociato(txtDescrizione);
    descrizione.Etichetta(QStringLiteral("Descrizione"));
    descrizione.TipoInput(cDato::InputTesto);
    descrizione.LunghezzaMassima(50);

    cDato &riga = aDati[DatoRigaInFattura];
    riga.ControlloAssociato(txtRigaInFattura);
    riga.Etichetta(QStringLiteral("Descrizione in fattura"));
    riga.TipoInput(cDato::InputTesto);

    cDato &iva = aDati[DatoSiglaIva];
    iva.ControlloAssociato(txtSiglaIva);
    iva.Etichetta(QStringLiteral("Sigla Iva"));
    iva.TipoInput(cDato::InputTesto);
    iva.LunghezzaMassima(5);
    iva.SenzaSpazi(true);
    iva.Maiuscolo(true);
    iva.Obbligatorio(true);
    iva.LegaElencoF4(principale, QStringLiteral("ElencoSigleIva"), txtSiglaIva, etcLabel[EtcSiglaIva]);
    iva.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM SigleIva WHERE Trim(Codice)='@VALORE'"), etcLabel[EtcSiglaIva],
        QStringLiteral("Descrizione")));

    for (const auto &[n, controllo, etichetta] :
         {std::tuple{DatoImportoSuggerito, txtImportoSuggerito, "Importo Suggerito"},
          std::tuple{DatoImportoAvviamento, txtImportoAvviamento, "Importo Avviamento"}}) {
        cDato &importo = aDati[n];
        importo.ControlloAssociato(controllo);
        importo.Etichetta(QString::fromUtf8(etichetta));
        importo.TipoInput(cDato::InputDecimale);
        importo.Decimali(2);
        importo.LunghezzaMassima(12);
        importo.ValoreMassimo(99999999);
    }

    cDato &quantita = aDati[DatoRichiestaQta];
    quantita.ControlloAssociato(chkRichiestaQta);
    quantita.Etichetta(QStringLiteral("Richiesta Quantità"));

    cDato &raggruppamento = aDati[DatoRaggruppamento];
    raggruppamento.ControlloAssociato(txtRaggruppamento);
    raggruppamento.Etichetta(QStringLiteral("Raggruppamento statistico"));
    raggruppamento.TipoInput(cDato::InputTesto);
    raggruppamento.LunghezzaMassima(6);
    raggruppamento.SenzaSpazi(true);
    raggruppamento.Maiuscolo(true);
    raggruppamento.LegaElencoF4(principale, QStringLiteral("ElencoRaggruppamenti"), txtRaggruppamento,
                                etcLabel[EtcRaggruppamento]);
    raggruppamento.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM Raggruppamenti WHERE Trim(Codice)='@VALORE'"),
        etcLabel[EtcRaggruppamento], QStringLiteral("Descrizione")));

    cDato &ricavo = aDati[DatoRicavo];
    ricavo.ControlloAssociato(txtRicavo);
    ricavo.Etichetta(QStringLiteral("Codice ricavo in contabilità"));
    ricavo.TipoInput(cDato::InputCifre);
    ricavo.LunghezzaMassima(6);
    ricavo.LegaElencoF4(principale, QStringLiteral("ElencoPianoDeiConti"), txtRicavo, etcLabel[EtcRicavo]);
    ricavo.Direttiva(DirettiveCampo::VerificaCodice(
        db, QStringLiteral("SELECT Descrizione FROM PianoDeiConti WHERE Trim(Sigla)='@VALORE'"), etcLabel[EtcRicavo],
        QStringLiteral("Descrizione")));

    // The row is the charge kind.
    cmbTipoAddebito->clear();
    const QStringList tipi = TipiAddebito();
    for (int i = 0; i < tipi.size(); ++i)
        cmbTipoAddebito->addItem(tipi.at(i), i);
    aDati[DatoTipoAddebito].ControlloAssociato(cmbTipoAddebito);

    cDato &intervallo = aDati[DatoIntervallo];
    intervallo.ControlloAssociato(chkPrestazioni);
    intervallo.Etichetta(QStringLiteral("Intervallo prestazioni"));

    for (const auto &[n, controllo, etichetta, descrizioneLabel] :
         {std::tuple{DatoDa, txtDa, QStringLiteral("Prestazione iniziale"), etcLabel[EtcDa]},
          std::tuple{DatoA, txtA, QString(), etcLabel[EtcA]}}) {
        cDato &estremo = aDati[n];
        estremo.ControlloAssociato(controllo);
        estremo.Etichetta(etichetta);
        estremo.TipoInput(cDato::InputTesto);
        estremo.LunghezzaMassima(12);
        estremo.SenzaSpazi(true);
        estremo.Maiuscolo(true);
        estremo.LegaElencoF4(principale, QStringLiteral("ElencoPrestazioniF4"), controllo, descrizioneLabel);
        estremo.Direttiva(
            DirettiveCampo::VerificaCodice(db, queryPrestazione, descrizioneLabel, QStringLiteral("Descrizione")));
    }
}

void frmPrestazioni::SchedaAzzera(DatiScheda &, QString &)
{
    txtSigla->setEnabled(true);
    chkRichiestaQta->setChecked(false);
    cmbTipoAddebito->setCurrentIndex(0);
    m_letta = Prestazione();
    grdInput1->Svuota();
}

void frmPrestazioni::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtSigla->setEnabled(false);
    try {
        m_letta = Archivio().Leggi(IDRecord).value_or(Prestazione());
    } catch (const std::exception &e) {
        m_letta = Prestazione();
        Segnala(e);
    }
    aDati[DatoSigla].Valore(m_letta.sigla);
    aDati[DatoDescrizione].Valore(m_letta.descrizione);
    aDati[DatoRigaInFattura].Valore(m_letta.rigaInFattura);
    aDati[DatoImportoSuggerito].Valore(QVariant::fromValue(m_letta.importo));
    aDati[DatoImportoAvviamento].Valore(QVariant::fromValue(m_letta.importoAvviamento));
    aDati[DatoRaggruppamento].Valore(m_letta.codRaggruppamento.trimmed());
    aDati[DatoSiglaIva].Valore(m_letta.codSiglaIva.trimmed());
    aDati[DatoRicavo].Valore(m_letta.codPianoDeiConti);
    chkRichiestaQta->setChecked(m_letta.richiestaQuantita);
    cmbTipoAddebito->setCurrentIndex(
        m_letta.tipoAddebito >= 0 && m_letta.tipoAddebito < cmbTipoAddebito->count() ? m_letta.tipoAddebito : -1);
    grdInput1->Carica(m_letta.sigla);
}

void frmPrestazioni::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    // The invoice text starts as the operator's description.
    if (nControllo == DatoDescrizione && aDati[DatoRigaInFattura].Valore().toString().isEmpty())
        aDati[DatoRigaInFattura].Valore(aDati[DatoDescrizione].Valore());
}

void frmPrestazioni::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    const auto importo = [&aDati](quint8 n) {
        return Currency::daTesto(aDati[n].Valore().toString()).value_or(Currency());
    };
    Prestazione p;
    p.id = IDRecord;
    p.sigla = aDati[DatoSigla].Valore().toString();
    p.descrizione = aDati[DatoDescrizione].Valore().toString();
    p.rigaInFattura = aDati[DatoRigaInFattura].Valore().toString();
    p.importo = importo(DatoImportoSuggerito);
    p.richiestaQuantita = chkRichiestaQta->isChecked();
    p.codRaggruppamento = aDati[DatoRaggruppamento].Valore().toString();
    p.codSiglaIva = aDati[DatoSiglaIva].Valore().toString();
    p.codPianoDeiConti = aDati[DatoRicavo].Valore().toString();
    // A kind the combo does not list stays as stored.
    p.tipoAddebito = cmbTipoAddebito->currentIndex() >= 0 ? cmbTipoAddebito->currentIndex() : m_letta.tipoAddebito;
    p.importoAvviamento = importo(DatoImportoAvviamento);
    qint32 id = 0;
    try {
        id = Archivio().Salva(p, m_letta);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing stored: the card stays open with what was typed.
        Annulla = true;
        Segnala(e);
        return;
    }
    IDRecord = id;
    try {
        m_letta = Archivio().Leggi(id).value_or(Prestazione());
    } catch (const std::exception &) {
        m_letta = p;
    }
    txtSigla->setEnabled(false);
    // The code in the calling field is a known service.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), true);
}

void frmPrestazioni::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the service's code and description.
    const QString codice = FinestraRecord::TestoElenco(m_frame, 0);
    const QString descrizione = FinestraRecord::TestoElenco(m_frame, 1);
    try {
        ArchivioPrestazioni archivio = Archivio();
        if (archivio.HaAbbonamenti(IDRecord)) {
            tqSistema::Messaggio(ArchivioPrestazioni::MessaggioAbbonamentiCollegati, tqSistema::vbExclamation,
                                 windowTitle());
            return;
        }
        if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione della prestazione"), codice,
                                                  descrizione, this))
            return;
        archivio.Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmPrestazioni::ElencoSeleziona(bool &, QString &)
{
    // The code handed back is a known service.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), true);
}

void frmPrestazioni::Stampa(quint8)
{
    // Opened as a lookup over another window, the window does not print.
    if (!ContestoStampa::StampaConsentita())
        return;
    IntervalloPrestazioni intervallo;
    intervallo.Attivo = chkPrestazioni->isChecked();
    intervallo.Da = txtDa->text().trimmed();
    intervallo.A = txtA->text().trimmed();
    StampaElencoPrestazioni(this, intervallo);
}

// ---- Control events -----------------------------------------------------------------

void frmPrestazioni::ValidaCampo(quint8 nDato)
{
    // Only a field the user can reach, once the frame runs, and never from
    // inside another check's message.
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    QWidget *c = m_frame->aDati(nDato).ControlloAssociato();
    if (!c || !c->isVisible() || !c->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, nDato);
    m_inValidazione = false;
}

void frmPrestazioni::EnfasiImporto(QLineEdit *importo, QLabel *didascalia)
{
    if (importo->text().isEmpty()) {
        // Shows "0", which comes back here.
        importo->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<Currency> valore = Currency::daTesto(importo->text());
    // A text that does not read as a number keeps the weight it had.
    if (!valore)
        return;
    const bool grassetto = *valore != Currency();
    for (QWidget *w : {static_cast<QWidget *>(importo), static_cast<QWidget *>(didascalia)}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
}

void frmPrestazioni::chkPrestazioni_Click()
{
    const bool scelto = chkPrestazioni->isChecked();
    txtDa->setEnabled(scelto);
    txtA->setEnabled(scelto);
    if (scelto)
        txtDa->setFocus(Qt::OtherFocusReason);
}
