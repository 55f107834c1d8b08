#include "customers/frmContatti.h"

#include "common/DateItaliane.h"
#include "common/tqGestioneTabelle.h"
#include "customers/CampiClienti.h"
#include "customers/SchedaResponsabile.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "framework/tqExplorerBar.h"
#include "shell/frmMain.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Contatti");

// The window's size in twips.
constexpr int Larghezza = 12000;
constexpr int Altezza = 7200;

// Descriptors.
enum : quint8 {
    DatoCliente = 0,
    DatoCognome,
    DatoNome,
    DatoDataNascita,
    DatoSesso,
    DatoComuneNascita,
    DatoProvinciaNascita,
    DatoRecapiti,
    DatoEmail,
    DatoCodiceFiscale,
    DatoTipoMansione,
    NumeroDati
};

// The fields: leaving the customer's code runs its check, as Enter does.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoCognome, .controllo = "txtCognome", .etichetta = "Cognome", .lunghezza = 24},
    {.n = DatoNome, .controllo = "txtNome", .etichetta = "Nome", .lunghezza = 20},
    {.n = DatoDataNascita,
     .controllo = "txtDataNascita",
     .etichetta = "Data di nascita",
     .tipoInput = cDato::InputData},
    {.n = DatoSesso, .controllo = "txtSesso", .etichetta = "Sesso", .lunghezza = 1},
    {.n = DatoComuneNascita, .controllo = "txtComuneNascita", .etichetta = "Comune di nascita", .lunghezza = 40},
    {.n = DatoProvinciaNascita,
     .controllo = "txtProvinciaNascita",
     .etichetta = "Provincia di nascita",
     .lunghezza = 2},
    {.n = DatoRecapiti, .controllo = "txtRecapiti", .etichetta = "Telefono", .lunghezza = 40},
    {.n = DatoEmail, .controllo = "txtEmail", .etichetta = "Indirizzo E-mail", .lunghezza = 40},
    {.n = DatoCodiceFiscale,
     .controllo = "txtCodFiscale",
     .etichetta = "Codice fiscale",
     .tipoInput = cDato::InputCodiceFiscale},
    {.n = DatoTipoMansione, .controllo = "cmbTipoMansione", .etichetta = "Tipo mansione"},
};

// The text fields of the card: objectName, caption, its label's number, and
// where it stands (row, column of its caption, columns the field spans).
struct CampoScheda
{
    const char *controllo;
    const char *testo;
    int etichetta;
    int riga;
    int colonna;
    int colonne = 1;
};
const CampoScheda Campi[] = {
    {"txtCognome", "Cognome", 2, 1, 0},
    {"txtNome", "Nome", 3, 1, 2},
    {"txtDataNascita", "Data di nascita", 4, 2, 0},
    {"txtSesso", "Sesso", 5, 2, 2},
    {"txtComuneNascita", "Comune di nascita", 6, 3, 0},
    {"txtProvinciaNascita", "Pr", 7, 3, 2},
    {"txtCodFiscale", "Codice Fiscale", 8, 4, 0, 3},
    {"txtRecapiti", "Recapiti telefonici", 9, 5, 0, 3},
    {"txtEmail", "E-mail", 10, 6, 0, 3},
};

// The label of the customer's name.
constexpr int EtichettaCliente = 1;

// The text of a field as the card saves it. A stored text longer than the
// field takes (another way in may have written it) shows cut at the field's
// length: left so, the whole stored text is kept.
QString testoCampo(cDato &dato, const QString &letto)
{
    const QString testo = dato.Valore().toString();
    const int massimo = dato.LunghezzaMassima();
    if (massimo > 0 && letto.size() > massimo && testo == letto.left(massimo))
        return letto;
    return testo;
}

} // namespace

frmContatti::frmContatti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmContatti"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the person.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);

    txtCliente = new QLineEdit(corInput0);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    g->addWidget(Etichetta(corInput0, 0, QStringLiteral("Cliente")), 0, 0);
    g->addWidget(txtCliente, 0, 1);
    g->addWidget(Etichetta(corInput0, EtichettaCliente), 0, 2, 1, 2);

    for (const CampoScheda &c : Campi) {
        auto *campo = new QLineEdit(corInput0);
        campo->setObjectName(QString::fromLatin1(c.controllo));
        g->addWidget(Etichetta(corInput0, c.etichetta, QString::fromUtf8(c.testo)), c.riga, c.colonna);
        g->addWidget(campo, c.riga, c.colonna + 1, 1, c.colonne);
    }

    cmbTipoMansione = new QComboBox(corInput0);
    cmbTipoMansione->setObjectName(QStringLiteral("cmbTipoMansione"));
    g->addWidget(Etichetta(corInput0, 11, QStringLiteral("Mansione")), 7, 0);
    g->addWidget(cmbTipoMansione, 7, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(8, 1);
    // A long name never widens the card: it takes the room beside the code.
    etcLabel[EtichettaCliente]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    etcLabel[EtichettaCliente]->hide();

    CreaFrame();
}

frmContatti::~frmContatti() = default;

ArchivioContatti frmContatti::Archivio() const
{
    return ArchivioContatti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmContatti::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);

    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[EtichettaCliente]);

    // The roles of the customer card's persons; each entry's code as its item data.
    cmbTipoMansione->clear();
    for (const auto &voce : SchedaResponsabile::Mansioni)
        cmbTipoMansione->addItem(QString::fromUtf8(voce.testo), voce.codice);
}

void frmContatti::SchedaAzzera(DatiScheda &, QString &)
{
    m_nuovo = true;
    m_letto = Contatto();
    txtCliente->setEnabled(true);
    etcLabel[EtichettaCliente]->hide();
    cmbTipoMansione->setCurrentIndex(SchedaResponsabile::IndiceMansione(SchedaResponsabile::NessunaMansione));
}

void frmContatti::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovo = false;
    // A person gone meanwhile shows an empty card (a save says it is gone).
    m_letto = Archivio().Leggi(IDRecord).value_or(Contatto());
    aDati[DatoCliente].Valore(m_letto.codiceCliente);
    aDati[DatoCognome].Valore(m_letto.cognome);
    aDati[DatoNome].Valore(m_letto.nome);
    aDati[DatoDataNascita].Valore(DateItaliane::FormatoData(m_letto.dataNascita));
    aDati[DatoSesso].Valore(m_letto.sesso);
    aDati[DatoComuneNascita].Valore(m_letto.comuneNascita);
    aDati[DatoProvinciaNascita].Valore(m_letto.provinciaNascita);
    aDati[DatoRecapiti].Valore(m_letto.telefono);
    aDati[DatoEmail].Valore(m_letto.email);
    aDati[DatoCodiceFiscale].Valore(m_letto.codiceFiscale);
    // A role the list lacks selects no entry: the card shows none, and a save keeps it.
    cmbTipoMansione->setCurrentIndex(SchedaResponsabile::IndiceMansione(m_letto.tipo));
    // The customer's name as typed: the label shows "&" as itself.
    QLabel *nome = etcLabel[EtichettaCliente];
    nome->setText(m_letto.ragioneSociale);
    nome->setToolTip(m_letto.ragioneSociale);
    nome->show();
}

void frmContatti::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Contatto c;
    c.id = IDRecord;
    c.codiceCliente = aDati[DatoCliente].Valore().toString().trimmed();
    c.cognome = testoCampo(aDati[DatoCognome], m_letto.cognome);
    c.nome = testoCampo(aDati[DatoNome], m_letto.nome);
    c.dataNascita = DateItaliane::LeggiData(aDati[DatoDataNascita].Valore().toString());
    c.sesso = testoCampo(aDati[DatoSesso], m_letto.sesso);
    c.comuneNascita = testoCampo(aDati[DatoComuneNascita], m_letto.comuneNascita);
    c.provinciaNascita = testoCampo(aDati[DatoProvinciaNascita], m_letto.provinciaNascita);
    c.telefono = testoCampo(aDati[DatoRecapiti], m_letto.telefono);
    c.email = testoCampo(aDati[DatoEmail], m_letto.email);
    c.codiceFiscale = testoCampo(aDati[DatoCodiceFiscale], m_letto.codiceFiscale);
    c.tipo = cmbTipoMansione->currentIndex() >= 0 ? cmbTipoMansione->currentData().toInt() : m_letto.tipo;
    // A refusal or a failure is told by the frame, and the card stays open
    // with what was typed.
    IDRecord = Archivio().Salva(c, m_letto);
    c.id = IDRecord;
    m_letto = c;
    m_nuovo = false;
    txtCliente->setEnabled(false);
}

void frmContatti::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione del contatto"), {}, [this, IDRecord] { Archivio().Elimina(IDRecord); },
        Annulla);
}

void frmContatti::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8 nScheda)
{
    // A saved person stays with its customer.
    if (nTipo == tqFrame::Vista::SchedaInput && nScheda == 0 && !m_nuovo)
        txtCliente->setEnabled(false);
}
