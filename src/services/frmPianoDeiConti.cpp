#include "services/frmPianoDeiConti.h"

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

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Piano dei Conti");

constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

enum : quint8 { DatoCodice = 0, DatoDescrizione, DatoContabilita, NumeroDati };

} // namespace

frmPianoDeiConti::frmPianoDeiConti(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmPianoDeiConti"));
    setWindowTitle(Didascalia);
    Twip::DimensionaECentra(this, Larghezza, Altezza);

    m_dbgElenco = new QTableView(this);
    m_dbgElenco->setObjectName(QStringLiteral("dbgElenco"));

    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtContabilita = new QLineEdit(corInput0);
    txtContabilita->setObjectName(QStringLiteral("txtContabilita"));
    const struct
    {
        const char *testo;
        QLineEdit *campo;
        int colonne;
    } righe[] = {
        {"Codice", txtCodice, 1}, {"Descrizione", txtDescrizione, 2}, {"Codice in contabilità", txtContabilita, 1}};
    int r = 0;
    for (const auto &riga : righe) {
        auto *l = new QLabel(QString::fromUtf8(riga.testo), corInput0);
        l->setTextFormat(Qt::PlainText);
        g->addWidget(l, r, 0);
        g->addWidget(riga.campo, r, 1, 1, riga.colonne);
        ++r;
    }
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);

    connect(txtCodice, &QLineEdit::editingFinished, this, &frmPianoDeiConti::ValidaCodice);

    m_frame = new tqExplorerBar(this, this);
}

frmPianoDeiConti::~frmPianoDeiConti()
{
    FinestraRecord::ScollegaCampi(this);
}

ArchivioPianoDeiConti frmPianoDeiConti::Archivio() const
{
    return ArchivioPianoDeiConti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmPianoDeiConti::Segnala(const std::exception &e)
{
    FinestraRecord::Segnala(e, this);
}

void frmPianoDeiConti::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = FinestraRecord::DatabaseAzienda();
    nInput = NumeroDati;
}

void frmPianoDeiConti::InizializzaInput(DatiScheda &aDati)
{
    cDato &codice = aDati[DatoCodice];
    codice.ControlloAssociato(txtCodice);
    codice.Etichetta(QStringLiteral("Codice"));
    codice.TipoInput(cDato::InputCifre);
    codice.LunghezzaMassima(6);
    codice.Obbligatorio(true);
    // Compared as stored: the code is kept as typed.
    codice.Direttiva(DirettiveCampo::CodiceEsistente(
        mDittaInLinea::ConnessioneAzienda, QStringLiteral("SELECT ID FROM PianoDeiConti WHERE Sigla='@VALORE'")));

    cDato &descrizione = aDati[DatoDescrizione];
    descrizione.ControlloAssociato(txtDescrizione);
    descrizione.Etichetta(QStringLiteral("Descrizione"));
    descrizione.TipoInput(cDato::InputTesto);
    descrizione.LunghezzaMassima(50);
    descrizione.Obbligatorio(true);

    cDato &contabilita = aDati[DatoContabilita];
    contabilita.ControlloAssociato(txtContabilita);
    contabilita.Etichetta(QStringLiteral("Codice conto in contabilità"));
    contabilita.TipoInput(cDato::InputCifre);
    contabilita.LunghezzaMassima(6);
}

void frmPianoDeiConti::SchedaAzzera(DatiScheda &, QString &)
{
    txtCodice->setEnabled(true);
    m_letto = Conto();
}

void frmPianoDeiConti::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtCodice->setEnabled(false);
    try {
        m_letto = Archivio().Leggi(IDRecord).value_or(Conto());
    } catch (const std::exception &e) {
        m_letto = Conto();
        Segnala(e);
        return;
    }
    aDati[DatoCodice].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoContabilita].Valore(m_letto.contoContabilita);
}

void frmPianoDeiConti::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    Conto conto;
    conto.id = IDRecord;
    conto.sigla = aDati[DatoCodice].Valore().toString();
    conto.descrizione = aDati[DatoDescrizione].Valore().toString();
    conto.contoContabilita = aDati[DatoContabilita].Valore().toString();
    qint32 id = 0;
    try {
        id = Archivio().Salva(conto, m_letto);
    } catch (const std::exception &e) {
        if (FinestraRecord::CodiceDuplicato(e))
            throw; // the frame asks as the code's check does
        // Nothing stored: the card stays open with what was typed.
        Annulla = true;
        Segnala(e);
        return;
    }
    IDRecord = id;
    conto.id = id;
    m_letto = conto;
    txtCodice->setEnabled(false);
}

void frmPianoDeiConti::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    Annulla = true;
    // The list's first two columns: the account's code and description.
    const QString codice = FinestraRecord::TestoElenco(m_frame, 0);
    const QString descrizione = FinestraRecord::TestoElenco(m_frame, 1);
    if (!FinestraRecord::ConfermaEliminazione(QStringLiteral("Confermi l'eliminazione del conto"), codice, descrizione,
                                              this))
        return;
    try {
        Archivio().Elimina(IDRecord);
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

void frmPianoDeiConti::ValidaCodice()
{
    if (m_inValidazione || !m_frame || !m_frame->Inizializzato() || !txtCodice->isVisible() || !txtCodice->isEnabled())
        return;
    m_inValidazione = true;
    bool cancel = false;
    m_frame->DatiValidate(cancel, DatoCodice);
    m_inValidazione = false;
}
