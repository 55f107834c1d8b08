#include "services/frmTabellaProgrammi.h"

#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/FinestraRecord.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "services/GrigliaAbbonati.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Programmi");

// The window's size in twips.
constexpr int Larghezza = 10800;
constexpr int Altezza = 7200;

enum : quint8 {
    DatoSigla = 0,
    DatoDescrizione,
    DatoRigaInFattura,
    DatoAvviamento,
    DatoContratto,
    DatoCodice,
    NumeroDati
};

QLabel *etichetta(QWidget *scheda, const QString &testo)
{
    auto *l = new QLabel(testo, scheda);
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

frmTabellaProgrammi::frmTabellaProgrammi(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmTabellaProgrammi"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    // Input card 0: the programme.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    // The field the frame gives the focus to.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtRigaInFattura = new QPlainTextEdit(corInput0);
    txtRigaInFattura->setObjectName(QStringLiteral("txtRigaInFattura"));
    txtRigaInFattura->setTabChangesFocus(true);
    txtRigaInFattura->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAvviamento = new QLineEdit(corInput0);
    txtAvviamento->setObjectName(QStringLiteral("txtAvviamento"));
    txtAvviamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    etcAvviamento = etichetta(corInput0, QStringLiteral("Importo Avviamento"));
    etcAvviamento->setObjectName(QStringLiteral("etcAvviamento"));
    chkContratto = new QCheckBox(QStringLiteral("Contratto agente"), corInput0);
    chkContratto->setObjectName(QStringLiteral("chkContratto"));
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));

    g0->addWidget(etichetta(corInput0, QStringLiteral("Sigla programma")), 0, 0);
    g0->addWidget(txtSigla, 0, 1);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 3);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Descrizione in fattura")), 2, 0, Qt::AlignTop);
    g0->addWidget(txtRigaInFattura, 2, 1, 1, 3);
    g0->addWidget(etcAvviamento, 3, 0);
    g0->addWidget(txtAvviamento, 3, 1);
    g0->addWidget(chkContratto, 3, 2);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Codice programma")), 4, 0);
    g0->addWidget(txtCodice, 4, 1, 1, 2);
    g0->setColumnStretch(3, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the customers that subscribe to it.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaAbbonati(AbbonatiProgramma::Vista::Programma, corInput1);
    grdInput1->ImpostaCodice([this] { return txtSigla->text(); });
    g1->addWidget(grdInput1, 0, 0);

    connect(txtSigla, &QLineEdit::editingFinished, this, [this] { ValidaCampo(DatoSigla); });
    connect(txtDescrizione, &QLineEdit::editingFinished, this, [this] { ValidaCampo(DatoDescrizione); });
    connect(txtAvviamento, &QLineEdit::textChanged, this, &frmTabellaProgrammi::txtAvviamento_Change);

    m_frame = new tqExplorerBar(this, this);
}

frmTabellaProgrammi::~frmTabellaProgrammi()
{
    FinestraRecord::ScollegaCampi(this);
}

ArchivioProgrammi frmTabellaProgrammi::Archivio() const
{
    return ArchivioProgrammi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmTabellaProgrammi::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

void frmTabellaProgrammi::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
}

void frmTabellaProgrammi::InizializzaInput(DatiScheda &aDati)
{
    cDato &sigla = aDati[DatoSigla];
    sigla.ControlloAssociato(txtSigla);
    sigla.Etichetta(QStringLiteral("Sigla"));
    sigla.TipoInput(cDato::InputTesto);
    sigla.LunghezzaMassima(12);
    sigla.Maiuscolo(true);
    sigla.SenzaSpazi(true);
    sigla.Obbligatorio(true);
    sigla.Direttiva(DirettiveCampo::CodiceEsistente(
        mDittaInLinea::ConnessioneAzienda, QStringLiteral("SELECT ID FROM Programmi WHERE SiglaProgramma='@VALORE'")));

    cDato &descrizione = aDati[DatoDescrizione];
    descrizione.ControlloAssociato(txtDescrizione);
    descrizione.Etichetta(QStringLiteral("Descrizione"));
    descrizione.TipoInput(cDato::InputTesto);
    descrizione.LunghezzaMassima(50);

    cDato &riga = aDati[DatoRigaInFattura];
    riga.ControlloAssociato(txtRigaInFattura);
    riga.Etichetta(QStringLiteral("Descrizione in fattura"));
    riga.TipoInput(cDato::InputTesto);

    cDato &avviamento = aDati[DatoAvviamento];
    avviamento.ControlloAssociato(txtAvviamento);
    avviamento.Etichetta(QStringLiteral("Avviamento"));
    avviamento.TipoInput(cDato::InputDecimale);
    avviamento.Decimali(2);
    avviamento.LunghezzaMassima(10);
    avviamento.ValoreMassimo(9999999);

    cDato &contratto = aDati[DatoContratto];
    contratto.ControlloAssociato(chkContratto);
    contratto.Etichetta(QStringLiteral("Contratto agente"));

    cDato &codice = aDati[DatoCodice];
    codice.ControlloAssociato(txtCodice);
    codice.Etichetta(QStringLiteral("Codice programma"));
    codice.TipoInput(cDato::InputTesto);
    codice.LunghezzaMassima(30);
}

void frmTabellaProgrammi::SchedaAzzera(DatiScheda &, QString &)
{
    txtSigla->setEnabled(true);
    chkContratto->setEnabled(true);
    chkContratto->setChecked(false);
    m_letto = Programma();
    grdInput1->Svuota();
}

void frmTabellaProgrammi::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtSigla->setEnabled(false);
    try {
        m_letto = Archivio().Leggi(IDRecord).value_or(Programma());
    } catch (const std::exception &e) {
        m_letto = Programma();
        Segnala(e);
    }
    aDati[DatoSigla].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoRigaInFattura].Valore(m_letto.rigaInFattura);
    aDati[DatoCodice].Valore(m_letto.codiceProgramma);
    aDati[DatoAvviamento].Valore(QVariant::fromValue(m_letto.importo));
    chkContratto->setChecked(m_letto.contrattoAgente);
    grdInput1->Carica(m_letto.sigla);
}

void frmTabellaProgrammi::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    // The invoice text starts as the description.
    if (nControllo == DatoDescrizione && aDati[DatoRigaInFattura].Valore().toString().isEmpty())
        aDati[DatoRigaInFattura].Valore(aDati[DatoDescrizione].Valore());
}

void frmTabellaProgrammi::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Programma p;
    p.id = IDRecord;
    p.sigla = aDati[DatoSigla].Valore().toString();
    p.descrizione = aDati[DatoDescrizione].Valore().toString();
    p.rigaInFattura = aDati[DatoRigaInFattura].Valore().toString();
    p.codiceProgramma = aDati[DatoCodice].Valore().toString();
    p.importo = Currency::daTesto(aDati[DatoAvviamento].Valore().toString()).value_or(Currency());
    p.contrattoAgente = chkContratto->isChecked();
    qint32 id = 0;
    try {
        id = Archivio().Salva(p, m_letto);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing stored: the card stays open with what was typed.
        Annulla = true;
        Segnala(e);
        return;
    }
    IDRecord = id;
    p.id = id;
    m_letto = p;
    txtSigla->setEnabled(false);
}

void frmTabellaProgrammi::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the programme's code and description.
    const QString codice = FinestraRecord::TestoElenco(m_frame, 0);
    const QString descrizione = FinestraRecord::TestoElenco(m_frame, 1);
    try {
        ArchivioProgrammi archivio = Archivio();
        if (archivio.HaAbbonamenti(IDRecord)) {
            tqSistema::Messaggio(ArchivioProgrammi::MessaggioAbbonamentiCollegati, tqSistema::vbExclamation,
                                 windowTitle());
            return;
        }
        if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del programma"), codice,
                                                  descrizione, this))
            return;
        archivio.Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmTabellaProgrammi::ValidaCampo(quint8 nDato)
{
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

void frmTabellaProgrammi::txtAvviamento_Change()
{
    if (txtAvviamento->text().isEmpty()) {
        // Shows "0", which comes back here.
        txtAvviamento->setText(QStringLiteral("0"));
        return;
    }
    const std::optional<Currency> valore = Currency::daTesto(txtAvviamento->text());
    if (!valore)
        return;
    const bool grassetto = *valore != Currency();
    for (QWidget *w : {static_cast<QWidget *>(txtAvviamento), static_cast<QWidget *>(etcAvviamento)}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
}
