#include "customers/frmGruppi.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqGestioneStringhe.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/StampaElencoGruppi.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Organizzazione clienti");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

// Descriptors.
enum : quint8 { DatoSigla = 0, DatoDescrizione, DatoNote, DatoNominativo, DatoSelezione, DatoGruppo, NumeroDati };

// Room under the member grid for the frame's button strip, in twips.
constexpr int SpazioPulsanti = 600;

} // namespace

frmGruppi::frmGruppi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmGruppi"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    // Input card 0: the group.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtNote = new QPlainTextEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtNote->setTabChangesFocus(true);
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Codice")), 0, 0);
    g0->addWidget(txtSigla, 0, 1);
    g0->addWidget(Etichetta(corInput0, 1, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 2);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Annotazioni")), 2, 0, Qt::AlignTop);
    g0->addWidget(txtNote, 2, 1, 1, 2);
    g0->setColumnStretch(2, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the members, with the inner card over the grid.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new QTableView(corInput1);
    grdInput1->setObjectName(QStringLiteral("grdInput1"));
    m_nominativi = new QStandardItemModel(0, 3, this);
    m_nominativi->setHorizontalHeaderLabels(
        {QStringLiteral("Codice"), QStringLiteral("Ragione sociale"), QStringLiteral("Partita Iva")});
    grdInput1->setModel(m_nominativi);
    grdInput1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdInput1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdInput1->setSelectionMode(QAbstractItemView::SingleSelection);
    grdInput1->verticalHeader()->hide();
    grdInput1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdInput1->setColumnWidth(0, Twip::Pixel(this, 1200, 0).width());
    grdInput1->setColumnWidth(2, Twip::Pixel(this, 2000, 0).width());

    auto *scheda = new QFrame(corInput1);
    scheda->setFrameShape(QFrame::StyledPanel);
    corScheda1 = scheda;
    corScheda1->setObjectName(QStringLiteral("corScheda1"));
    corScheda1->setAutoFillBackground(true);
    auto *gs = new QGridLayout(corScheda1);
    txtCodNominativo = new QLineEdit(corScheda1);
    txtCodNominativo->setObjectName(QStringLiteral("txtCodNominativo"));
    txtCodNominativo->installEventFilter(this);
    gs->addWidget(Etichetta(corScheda1, 7, QStringLiteral("Nominativo")), 0, 0);
    gs->addWidget(txtCodNominativo, 0, 1);
    gs->addWidget(Etichetta(corScheda1, 6), 0, 2, 1, 2);
    gs->addWidget(Etichetta(corScheda1, 8,
                            QStringLiteral("Avvertenza! Il nominativo selezionato è attualmente associato al gruppo")),
                  1, 0, 1, 4);
    gs->addWidget(Etichetta(corScheda1, 4), 2, 1);
    gs->addWidget(Etichetta(corScheda1, 5, QStringLiteral("Descrizione")), 2, 2, 1, 2);
    gs->addWidget(Etichetta(corScheda1, 2, QStringLiteral("Premere Ok per modificare l'associazione")), 3, 0, 1, 4);
    gs->setColumnStretch(3, 1);
    gs->setRowStretch(4, 1);
    corScheda1->hide();
    g1->addWidget(grdInput1, 0, 0);
    g1->addWidget(corScheda1, 0, 0);
    g1->setRowMinimumHeight(1, Twip::Pixel(this, 0, SpazioPulsanti).height());
    g1->setRowStretch(0, 1);
    NascondiAvviso();
    etcLabel[6]->hide();

    // Print card 0: every group, or the one chosen.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    chkGruppo = new QCheckBox(QStringLiteral("Seleziona gruppo"), corStampa0);
    chkGruppo->setObjectName(QStringLiteral("chkGruppo"));
    txtGruppo = new QLineEdit(corStampa0);
    txtGruppo->setObjectName(QStringLiteral("txtGruppo"));
    gp->addWidget(chkGruppo, 0, 0, 1, 2);
    gp->addWidget(txtGruppo, 1, 0);
    gp->addWidget(Etichetta(corStampa0, 9), 1, 1);
    gp->setColumnStretch(1, 1);
    gp->setRowStretch(2, 1);
    connect(chkGruppo, &QCheckBox::toggled, this, &frmGruppi::chkGruppo_Click);
    chkGruppo_Click();

    // Leaving a checked field runs its check, as Enter does.
    const struct
    {
        QLineEdit *campo;
        quint8 dato;
    } validati[] = {{txtSigla, DatoSigla}, {txtCodNominativo, DatoNominativo}, {txtGruppo, DatoGruppo}};
    for (const auto &v : validati)
        connect(v.campo, &QLineEdit::editingFinished, this, [this, dato = v.dato] { ValidaCampo(dato); });

    m_frame = new tqExplorerBar(this, this);
}

frmGruppi::~frmGruppi() = default;

QLabel *frmGruppi::Etichetta(QWidget *scheda, int indice, const QString &testo)
{
    return etcLabel[indice] = FinestraRecord::Etichetta(scheda, indice, testo);
}

ArchivioGruppi frmGruppi::Archivio() const
{
    return ArchivioGruppi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmGruppi::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

// ---- Frame events ------------------------------------------------------------------

void frmGruppi::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
}

void frmGruppi::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;

    cDato &sigla = aDati[DatoSigla];
    sigla.ControlloAssociato(txtSigla);
    sigla.Etichetta(QStringLiteral("Codice"));
    sigla.TipoInput(cDato::InputTesto);
    sigla.LunghezzaMassima(8);
    sigla.SenzaSpazi(true);
    sigla.Maiuscolo(true);
    sigla.Obbligatorio(true);
    sigla.Direttiva(
        DirettiveCampo::CodiceEsistente(db, QStringLiteral("SELECT ID FROM Gruppi WHERE Trim(Sigla)='@VALORE'")));

    cDato &descrizione = aDati[DatoDescrizione];
    descrizione.ControlloAssociato(txtDescrizione);
    descrizione.Etichetta(QStringLiteral("Descrizione"));
    descrizione.TipoInput(cDato::InputTesto);
    descrizione.LunghezzaMassima(60);
    descrizione.Obbligatorio(true);

    cDato &note = aDati[DatoNote];
    note.ControlloAssociato(txtNote);
    note.Etichetta(QStringLiteral("Annotazioni"));
    note.TipoInput(cDato::InputTesto);

    cDato &nominativo = aDati[DatoNominativo];
    nominativo.ControlloAssociato(txtCodNominativo);
    nominativo.Etichetta(QStringLiteral("Nominativo"));
    nominativo.TipoInput(cDato::InputTesto);
    nominativo.LunghezzaMassima(16);
    // The customer chosen from the list is checked against its group at once.
    nominativo.LegaElencoF4([this](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoClienti(txtCodNominativo, etcLabel[6]);
        if (tqGestioneStringhe::SoloCifre(txtCodNominativo->text().trimmed()))
            AvvisoNominativo();
    });
    nominativo.Direttiva(DirettiveCampo::VerificaRubrica(db, etcLabel[6]));

    aDati[DatoSelezione].ControlloAssociato(chkGruppo);

    cDato &gruppo = aDati[DatoGruppo];
    gruppo.ControlloAssociato(txtGruppo);
    gruppo.Etichetta(QStringLiteral("Gruppo"));
    gruppo.TipoInput(cDato::InputTesto);
    gruppo.LunghezzaMassima(8);
    gruppo.SenzaSpazi(true);
    gruppo.Maiuscolo(true);
    gruppo.LegaElencoF4(frmMain::Istanza(), QStringLiteral("ElencoGruppiF4"), txtGruppo, etcLabel[9]);
    gruppo.Direttiva(
        DirettiveCampo::VerificaCodice(db, QStringLiteral("SELECT Descrizione FROM Gruppi WHERE Trim(Sigla)='@VALORE'"),
                                       etcLabel[9], QStringLiteral("Descrizione")));
}

void frmGruppi::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Opened as a lookup over another window, the window does not print.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Stampa") &&
        RegistroFinestreCaricate::Conteggio() > 2) {
        tqSistema::Messaggio(QStringLiteral("NON è possibile eseguire la stampa in fase di Ricerca Gruppi (F4)."),
                             tqSistema::vbInformation, windowTitle());
        AnnullaComando = true;
    }
}

void frmGruppi::SchedaAzzera(DatiScheda &, QString &)
{
    txtSigla->setEnabled(true);
    m_letto = Gruppo();
    CaricaNominativi();
}

void frmGruppi::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtSigla->setEnabled(false);
    aDati[DatoNominativo].Valore(QString());
    try {
        m_letto = Archivio().Leggi(IDRecord).value_or(Gruppo());
    } catch (const std::exception &e) {
        m_letto = Gruppo();
        Segnala(e);
    }
    aDati[DatoSigla].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoNote].Valore(m_letto.note);
    CaricaNominativi();
}

void frmGruppi::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Gruppo gruppo;
    gruppo.id = IDRecord;
    gruppo.sigla = aDati[DatoSigla].Valore().toString();
    gruppo.descrizione = aDati[DatoDescrizione].Valore().toString();
    gruppo.note = aDati[DatoNote].Valore().toString();
    try {
        IDRecord = Archivio().Salva(gruppo, m_letto);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // The card stays open with what was typed.
        Annulla = true;
        Segnala(e);
        return;
    }
    gruppo.id = IDRecord;
    m_letto = gruppo;
    txtSigla->setEnabled(false);
}

void frmGruppi::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the group's code and description.
    const QString codice = FinestraRecord::TestoElenco(m_frame, 0);
    const QString descrizione = FinestraRecord::TestoElenco(m_frame, 1);
    try {
        ArchivioGruppi archivio = Archivio();
        if (archivio.HaNominativi(codice)) {
            tqSistema::Messaggio(ArchivioGruppi::MessaggioNominativiAssociati, tqSistema::vbExclamation, windowTitle());
            return;
        }
        if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del gruppo"), codice,
                                                  descrizione, this))
            return;
        archivio.Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmGruppi::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    // The members card needs a saved group.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 1 && txtSigla->isEnabled()) {
        tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"), tqSistema::vbExclamation,
                             QStringLiteral("Avvertimento"));
        m_frame->SchedaInput(0);
    }
}

void frmGruppi::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    if (nControllo == DatoNominativo && !aDati[DatoNominativo].Valore().toString().trimmed().isEmpty())
        AvvisoNominativo();
}

void frmGruppi::Stampa(quint8)
{
    const QString gruppo = chkGruppo->isChecked() ? txtGruppo->text().trimmed() : QString();
    try {
        const QList<RigaElencoGruppi> righe = Archivio().RigheStampa(gruppo);
        if (righe.isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("Nessun gruppo da stampare!"), tqSistema::vbExclamation, windowTitle());
            return;
        }
        (void)StampaElencoGruppi(this, windowTitle(), righe);
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmGruppi::SchedaInternaVisualizza(DatiScheda &aDati, quint8 nScheda, qint32, bool &)
{
    if (nScheda != 1)
        return;
    aDati[DatoNominativo].Valore(QString());
    etcLabel[6]->hide();
    NascondiAvviso();
}

void frmGruppi::SchedaInternaConferma(DatiScheda &aDati, quint8 nScheda, qint32, bool &Annulla)
{
    if (nScheda != 1)
        return;
    QString testo = aDati[DatoNominativo].Valore().toString().trimmed();
    if (testo.isEmpty())
        return;
    // Leaving the field has just refused this code, and said so: the card stays open.
    if (m_rifiutati.contains(DatoNominativo) && m_rifiutati.value(DatoNominativo) == testo) {
        Annulla = true;
        return;
    }
    // A VAT number or a name typed is first turned into the customer's code.
    if (!tqGestioneStringhe::SoloCifre(testo)) {
        bool cancel = false;
        m_frame->DatiValidate(cancel, DatoNominativo);
        if (cancel) {
            Annulla = true;
            return;
        }
        testo = aDati[DatoNominativo].Valore().toString().trimmed();
    }
    bool numero = false;
    const qint64 codice = testo.toLongLong(&numero);
    try {
        if (!numero)
            throw Errore(ArchivioGruppi::NominativoInesistente, ArchivioGruppi::MessaggioNominativoInesistente);
        Archivio().AggiungiNominativo(m_letto.sigla, codice);
    } catch (const Errore &e) {
        Annulla = true;
        if (e.Numero() == ArchivioGruppi::NominativoInesistente) {
            // The field's own check tells the user.
            bool cancel = true;
            m_frame->DatiValidate(cancel, DatoNominativo);
            if (!cancel)
                Segnala(e);
        } else {
            Segnala(e);
        }
    } catch (const std::exception &e) {
        Annulla = true;
        Segnala(e);
    }
    CaricaNominativi(numero ? codice : 0);
}

void frmGruppi::SchedaInternaElimina(DatiScheda &, quint8 nScheda, bool &Annulla)
{
    if (nScheda != 1)
        return;
    const QModelIndex corrente = grdInput1->currentIndex();
    if (!corrente.isValid())
        return;
    const int riga = corrente.row();
    const qint64 successivo = CodiceRiga(riga + 1);
    const QString codice = m_nominativi->item(riga, 0)->text();
    const QString nome = m_nominativi->item(riga, 1)->text();
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del nominativo"), codice, nome,
                                              this))
        return;
    try {
        Archivio().TogliNominativo(m_letto.sigla, CodiceRiga(riga));
    } catch (const std::exception &e) {
        Annulla = true;
        Segnala(e);
    }
    CaricaNominativi(successivo, successivo == 0);
}

// ---- Control events -----------------------------------------------------------------

bool frmGruppi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Enter in the member code: the warning goes until the code is checked
    // again (editingFinished follows).
    if (oggetto == txtCodNominativo && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter)
            NascondiAvviso();
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmGruppi::ValidaCampo(quint8 nDato)
{
    // Only a field the user can reach, once the frame runs, and never from
    // inside another check's message.
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato())
        return;
    QWidget *campo = m_frame->aDati(nDato).ControlloAssociato();
    if (!campo || !campo->isVisible() || !campo->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, nDato);
    m_inValidazione = false;
    if (cancel)
        m_rifiutati.insert(nDato, m_frame->aDati(nDato).Valore().toString().trimmed());
    else
        m_rifiutati.remove(nDato);
}

void frmGruppi::chkGruppo_Click()
{
    const bool scelto = chkGruppo->isChecked();
    txtGruppo->setEnabled(scelto);
    etcLabel[9]->setEnabled(scelto);
    if (scelto)
        txtGruppo->setFocus(Qt::OtherFocusReason);
}

// ---- Members ---------------------------------------------------------------------

void frmGruppi::NascondiAvviso()
{
    for (int i : {4, 5, 8, 2})
        etcLabel[i]->hide();
}

void frmGruppi::AvvisoNominativo()
{
    bool numero = false;
    const qint64 codice = txtCodNominativo->text().trimmed().toLongLong(&numero);
    std::optional<GruppoDelNominativo> attuale;
    try {
        if (numero)
            attuale = Archivio().GruppoNominativo(codice);
    } catch (const std::exception &e) {
        Segnala(e);
    }
    const bool associato = attuale && !attuale->sigla.isEmpty();
    if (associato) {
        etcLabel[4]->setText(attuale->sigla);
        etcLabel[5]->setText(attuale->descrizione);
    }
    for (int i : {4, 5, 8, 2})
        etcLabel[i]->setVisible(associato);
}

void frmGruppi::CaricaNominativi(qint64 codiceCorrente, bool ultima)
{
    m_nominativi->removeRows(0, m_nominativi->rowCount());
    QList<NominativoGruppo> nominativi;
    if (!m_letto.sigla.isEmpty()) {
        try {
            nominativi = Archivio().Nominativi(m_letto.sigla);
        } catch (const std::exception &e) {
            Segnala(e);
        }
    }
    int corrente = -1;
    for (const NominativoGruppo &n : nominativi) {
        auto *codice = new QStandardItem(QString::number(n.codice));
        codice->setData(n.codice, Qt::UserRole);
        codice->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_nominativi->appendRow({codice, new QStandardItem(n.ragioneSociale), new QStandardItem(n.partitaIva)});
        if (codiceCorrente != 0 && n.codice == codiceCorrente)
            corrente = m_nominativi->rowCount() - 1;
    }
    if (corrente < 0 && ultima)
        corrente = m_nominativi->rowCount() - 1;
    if (corrente >= 0) {
        grdInput1->setCurrentIndex(m_nominativi->index(corrente, 0));
        grdInput1->selectRow(corrente);
    }
}

qint64 frmGruppi::CodiceRiga(int riga) const
{
    if (riga < 0 || riga >= m_nominativi->rowCount())
        return 0;
    return m_nominativi->item(riga, 0)->data(Qt::UserRole).toLongLong();
}
