#include "companies/frmDatiGeneraliAzienda.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/Twip.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneStringheProgrammi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "companies/ArchivioDatiAzienda.h"
#include "database/mDittaInLinea.h"
#include "framework/DirettiveCampo.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/tqExplorerBar.h"
#include "shell/Avvio.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <exception>
#include <optional>
#include <utility>

namespace tg = tqGestioneTabelle;
namespace dc = DirettiveCampo;

namespace {

const QString Titolo = QStringLiteral("Dati Generali Azienda");
const QString Acapo = QStringLiteral("\r\n");

// Kinds of input of the card's fields. The VAT number and the tax codes are
// checked as Italian ones while their country is Italy (txtIdPaese,
// txtTXIdPaese), with the customer card's checks.
enum Tipo { Testo, Cifre, Importo, Data, Casella, PartitaIva, CodiceFiscale };
enum Opzioni { Nessuna = 0, R = 1, U = 2, S = 4 };

// One field descriptor: its control, the column it holds, its settings.
struct Descrittore
{
    int n;
    const char *controllo;
    const char *colonna;
    const char *etichetta;
    Tipo tipo;
    int lunghezza;
    int opzioni;
};

const Descrittore Descrittori[] = {
    {0, "txtDenominazione", "Denominazione", "Denominazione Azienda", Testo, 60, R},
    {1, "txtIdPaese", "IdPaese", "Identificativo Paese", Testo, 2, U},
    {2, "txtIdCodice", "IdCodice", "Identificativo IVA", PartitaIva, 0, R},
    {3, "txtCodiceFiscale", "CodiceFiscale", "Codice fiscale", CodiceFiscale, 0, R},
    {4, "txtCognome", "Cognome", "Cognome", Testo, 60, Nessuna},
    {5, "txtNome", "Nome", "Nome", Testo, 60, Nessuna},
    {6, "txtIndirizzo", "Indirizzo", "Indirizzo", Testo, 60, R},
    {7, "txtNumeroCivico", "NumeroCivico", "Numero civico", Testo, 8, Nessuna},
    {8, "txtCap", "Cap", "CAP", Cifre, 5, R},
    {9, "txtComune", "Comune", "Comune", Testo, 60, R | U},
    {10, "txtProvincia", "Provincia", "Provincia", Testo, 2, R | U},
    {11, "txtNazione", "Nazione", "Nazione", Testo, 2, U},
    {12, "txtRegimeFiscale", "RegimeFiscale", "Regime Fiscale", Testo, 4, R | U},
    {13, "txtREAUfficio", "REAUfficio", "Provincia Registro Imprese", Testo, 2, U},
    {14, "txtREANumero", "REANumero", "Numero Iscrizione R.E.A.", Testo, 20, U},
    {15, "txtREACapitaleSociale", "REACapitaleSociale", "Capitale Sociale", Importo, 10, Nessuna},
    {16, "chkREASocioUnico", "REASocioUnico", "Socio Unico", Casella, 0, Nessuna},
    {17, "chkREAStatoLiquidazione", "REAStatoLiquidazione", "Stato Liquidazione", Casella, 0, Nessuna},
    {18, "txtTelefono", "Telefono", "Telefono", Cifre, 12, Nessuna},
    {19, "txtFax", "Fax", "Fax", Cifre, 12, Nessuna},
    {20, "txtEmail", "Email", "Indirizzo Email", Testo, 255, Nessuna},
    {21, "txtPagamentoUfficioPostale", "PagamentoUfficioPostale", "Codice Ufficio Postale", Testo, 20, Nessuna},
    {22, "txtPagamentoIstituto", "PagamentoIstituto", "Istituto Finanziario", Testo, 80, Nessuna},
    {23, "txtPagamentoIBAN", "PagamentoIBAN", "IBAN", Testo, 27, U},
    {24, "txtPagamentoBIC", "PagamentoBIC", "BIC", Testo, 11, U},
    {25, "txtCodeori", "CodEORI", "CodEORI", Testo, 17, U},
    {26, "txtAlboProfessionale", "AlboProfessionale", "Albo Professionale", Testo, 60, Nessuna},
    {27, "txtAlboProvincia", "AlboProvincia", "Provincia", Testo, 2, U},
    {28, "txtAlboNumeroIscrizione", "AlboNumeroIscrizione", "Numero Iscrizione Albo", Testo, 60, U},
    {29, "txtAlboDataIscrizione", "AlboDataIscrizione", "Data Iscrizione Albo", Data, 0, Nessuna},
    {30, "txtTitolo", "Titolo", "Titolo di cortesia", Testo, 10, Nessuna},
    {31, "txtTipoRA", "TipoRA", "Causale Pagamento RA", Testo, 2, U | S},
    {32, "txtAlqRA", "AlqRA", "Aliquota RA", Importo, 5, Nessuna},
    {33, "txtTipo1", "TipoCassa1", "Tipo Previdenziale 1", Testo, 4, U | S},
    {34, "txtAlq1", "AlqCassa1", "Percentuale Prev. 1", Importo, 5, Nessuna},
    {35, "chkAssoggettamentoRA1", "AssoggettamentoRA1", "Assoggettamento RA 1", Casella, 0, Nessuna},
    {36, "txtTipo2", "TipoCassa2", "Tipo Previdenziale 2", Testo, 4, U | S},
    {37, "txtAlq2", "AlqCassa2", "Percentuale Prev. 2", Importo, 5, Nessuna},
    {38, "chkAssoggettamentoRA2", "AssoggettamentoRA2", "Assoggettamento RA 2", Casella, 0, Nessuna},
    {39, "txtSiglaIvaCassa1", "CodSiglaIvaCassa1", "Sigla Iva Cassa 1", Testo, 5, U | S},
    {40, "txtSiglaIvaCassa2", "CodSiglaIvaCassa2", "Sigla Iva Cassa 2", Testo, 5, U | S},
    {41, "txtTXIdPaese", "TXIdPaese", "Identificativo Paese Soggetto Trasmittente", Testo, 2, U},
    {42, "txtTXIdCodice", "TXIdCodice", "Identificativo Fiscale Soggetto Trasmittente", CodiceFiscale, 0, Nessuna},
    {43, "txtTXTelefono", "TXTelefono", "Telefono Soggetto Trasmittente", Cifre, 12, Nessuna},
    {44, "txtTXEmail", "TXEmail", "Indirizzo Email", Testo, 255, Nessuna},
    {45, "txtCoda1", "Coda", "Coda alfanumerica 1", Testo, 5, U},
    {46, "txtTipoDocumento1", "TipoDocumento", "Tipo Documento 1", Testo, 5, U | S},
    {47, "txtCaratteristica1", "Caratteristica", "Caratteristica 1", Testo, 4, U | S},
    {48, "txtCoda2", "Coda2", "Coda alfanumerica 2", Testo, 5, U},
    {49, "txtTipoDocumento2", "TipoDocumento2", "Tipo Documento 2", Testo, 5, U | S},
    {50, "txtCaratteristica2", "Caratteristica2", "Caratteristica 2", Testo, 4, U | S},
    {51, "txtCoda3", "Coda3", "Coda alfanumerica 3", Testo, 5, U},
    {52, "txtTipoDocumento3", "TipoDocumento3", "Tipo Documento 3", Testo, 5, U | S},
    {53, "txtCaratteristica3", "Caratteristica3", "Caratteristica 3", Testo, 4, U | S},
    {54, "chkSecondaNumerazione", "FlagSezionale", "", Casella, 0, Nessuna},
    {55, "chkDelega", "Delega", "", Casella, 0, Nessuna},
    {56, "chkFatturaPA", "AttivaFatturaPA", "", Casella, 0, Nessuna},
    {57, "txtTipoAltraRitenuta", "TipoAR", "Tipo AR", Testo, 4, U | S},
    {58, "txtAlqAr", "AlqAR", "Aliquota AR", Importo, 5, Nessuna},
    {59, "txtCausalePagamentoAR", "CausalePagamentoAR", "Causale Pagamento AR", Testo, 2, U | S},
    {60, "chkIntegrazione", "FlagIntegrazione", "", Casella, 0, Nessuna},
    {61, "txtCoda4", "Coda4", "Coda alfanumerica 4", Testo, 5, U},
};

// The rates: lowest and highest value.
struct Limiti
{
    int n;
    int minimo;
    int massimo;
};
const Limiti LimitiAliquote[] = {{32, 0, 100}, {34, -100, 100}, {37, -100, 100}, {58, 0, 100}};

// Coded fields: the lookup of the main window and the query of the code.
struct Ricerca
{
    int n;
    const char *elenco;
    const char *connessione;
    const char *sql;
    const char *etichetta;
    const char *mostrato;
};

const char *const SqlCausale = "SELECT Descrizione FROM CausalePagamento WHERE Sigla='@VALORE'";
const char *const SqlCassa = "SELECT Descrizione FROM TipoCassa WHERE Sigla='@VALORE'";
const char *const SqlSigleIva = "SELECT Descrizione FROM SigleIva WHERE trim(Codice)='@VALORE'";
const char *const SqlTipologia = "SELECT AswDescrizione FROM AswTipologiaDocumento WHERE trim(AswCod)='@VALORE'";
const char *const Tabelle = "dbTabelle";
const char *const Azienda = "dbDolvenstra";

const Ricerca Ricerche[] = {
    {12, "ElencoRegimeFiscaleF4", Tabelle, "SELECT Descrizione FROM RegimeFiscale WHERE Sigla='@VALORE'",
     "lblRegimeFiscale", "Descrizione"},
    {31, "ElencoCausalePagamentoF4", Tabelle, SqlCausale, "lblTipoRA", "Descrizione"},
    {57, "ElencoAltreRitenuteF4", Tabelle, "SELECT Descrizione FROM TipoAltreRitenute WHERE Sigla='@VALORE'",
     "lblTipoAltraRitenuta", "Descrizione"},
    {59, "ElencoCausalePagamentoF4", Tabelle, SqlCausale, "lblCausalePagamentoAR", "Descrizione"},
    {33, "ElencoTipoCassaF4", Tabelle, SqlCassa, "lblTipo1", "Descrizione"},
    {36, "ElencoTipoCassaF4", Tabelle, SqlCassa, "lblTipo2", "Descrizione"},
    {39, "ElencoSigleIva", Azienda, SqlSigleIva, "lblSiglaIvaCassa1", "Descrizione"},
    {40, "ElencoSigleIva", Azienda, SqlSigleIva, "lblSiglaIvaCassa2", "Descrizione"},
    {46, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblTipoDocumento1", "AswDescrizione"},
    {49, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblTipoDocumento2", "AswDescrizione"},
    {52, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblTipoDocumento3", "AswDescrizione"},
    {47, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblCaratteristica1", "AswDescrizione"},
    {50, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblCaratteristica2", "AswDescrizione"},
    {53, "ElencoASWTipologiaDocumentoF4", Tabelle, SqlTipologia, "lblCaratteristica3", "AswDescrizione"},
};

// The fields checked when the focus leaves them.
const int Validati[] = {12, 20, 31, 33, 36, 39, 40, 44, 45, 46, 47, 48, 49, 50, 52, 53, 57, 59};

const Descrittore &descrittore(int n)
{
    return Descrittori[n];
}

// The frame's kind of input of a field (a VAT number or tax code of Italy).
qint32 tipoInput(Tipo tipo)
{
    switch (tipo) {
    case Importo:
        return cDato::InputDecimale;
    case Data:
        return cDato::InputData;
    case PartitaIva:
        return cDato::InputPartitaIva;
    case CodiceFiscale:
        return cDato::InputCodiceFiscale;
    default:
        return cDato::InputTesto;
    }
}

// A country field that leaves the identifiers Italian: "IT", or blank (which
// becomes "IT" as the field is left).
bool paeseItalia(const QLineEdit *paese)
{
    const QString p = paese->text().trimmed();
    return p.isEmpty() || p.compare(QLatin1String("IT"), Qt::CaseInsensitive) == 0;
}

// The card's text as a rate: empty (or unreadable) counts as none.
std::optional<Currency> aliquota(const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return std::nullopt;
    return Currency::daTesto(testo.trimmed());
}

// A rate is 0 when it holds 0 or nothing.
bool zero(const QString &testo)
{
    const auto v = aliquota(testo);
    return !v || v->isZero();
}

} // namespace

frmDatiGeneraliAzienda::frmDatiGeneraliAzienda(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmDatiGeneraliAzienda"));
    setWindowTitle(Titolo);
    for (int s = 0; s < 5; ++s)
        creaScheda(s);

    // Card 0, "Anagrafica".
    campo(0, QStringLiteral("txtDenominazione"), QStringLiteral("Denominazione"), 0, 1, 3);
    campo(0, QStringLiteral("txtIdPaese"), QStringLiteral("Id.Paese"), 1, 1);
    campo(0, QStringLiteral("txtIdCodice"), QStringLiteral("Identificativo Iva"), 1, 3);
    campo(0, QStringLiteral("txtCodiceFiscale"), QStringLiteral("Codice Fiscale"), 2, 1);
    titolo(0, QStringLiteral("Persona Fisica (NON inserire Cognome e Nome se trattasi di Ditta Individuale)"), 3);
    campo(0, QStringLiteral("txtCognome"), QStringLiteral("Cognome"), 4, 1);
    campo(0, QStringLiteral("txtNome"), QStringLiteral("Nome"), 4, 3);
    titolo(0, QStringLiteral("Sede"), 5);
    campo(0, QStringLiteral("txtIndirizzo"), QStringLiteral("Indirizzo"), 6, 1);
    campo(0, QStringLiteral("txtNumeroCivico"), QStringLiteral("N.Civico"), 6, 3);
    campo(0, QStringLiteral("txtCap"), QStringLiteral("Cap"), 7, 1);
    campo(0, QStringLiteral("txtComune"), QStringLiteral("Comune"), 7, 3);
    campo(0, QStringLiteral("txtProvincia"), QStringLiteral("Prov."), 8, 1);
    campo(0, QStringLiteral("txtNazione"), QStringLiteral("Naz."), 8, 3);
    campo(0, QStringLiteral("txtRegimeFiscale"), QStringLiteral("Regime Fiscale"), 9, 1);
    lblRegimeFiscale = descrizione(0, QStringLiteral("lblRegimeFiscale"), 9, 2, 2);
    chkDelega =
        casella(0, QStringLiteral("chkDelega"), QStringLiteral("Mandato / Delega per Fatture Elettroniche"), 10, 1, 3);
    chkFatturaPA = casella(0, QStringLiteral("chkFatturaPA"),
                           QStringLiteral("Attiva Invio Fatture alla PA (firmate .p7m)"), 11, 1, 3);

    // Card 1, "Altre Informazioni".
    titolo(1, QStringLiteral("Contatti"), 0);
    campo(1, QStringLiteral("txtTelefono"), QStringLiteral("Telefono"), 1, 1);
    campo(1, QStringLiteral("txtFax"), QStringLiteral("Fax"), 1, 3);
    campo(1, QStringLiteral("txtEmail"), QStringLiteral("Email"), 2, 1, 3);
    titolo(1, QStringLiteral("Dati Pagamento"), 3);
    campo(1, QStringLiteral("txtPagamentoUfficioPostale"), QStringLiteral("Ufficio Postale"), 4, 1);
    campo(1, QStringLiteral("txtPagamentoIstituto"), QStringLiteral("Istituto Finanziario"), 4, 3);
    campo(1, QStringLiteral("txtPagamentoIBAN"), QStringLiteral("IBAN"), 5, 1);
    campo(1, QStringLiteral("txtPagamentoBIC"), QStringLiteral("BIC"), 5, 3);
    campo(1, QStringLiteral("txtCodeori"), QStringLiteral("Codice E.O.R.I."), 6, 1);
    titolo(1,
           QStringLiteral("Solo per società iscritte nel registro delle imprese ai sensi dell'art. 2250 del codice "
                          "civile"),
           7);
    campo(1, QStringLiteral("txtREAUfficio"), QStringLiteral("Prov."), 8, 1);
    campo(1, QStringLiteral("txtREANumero"), QStringLiteral("Numero Iscrizione R.E.A."), 8, 3);
    campo(1, QStringLiteral("txtREACapitaleSociale"), QStringLiteral("Capitale Sociale"), 9, 1);
    chkREASocioUnico = casella(1, QStringLiteral("chkREASocioUnico"), QStringLiteral("Socio Unico"), 10, 1);
    chkREAStatoLiquidazione =
        casella(1, QStringLiteral("chkREAStatoLiquidazione"), QStringLiteral("Stato Liquidazione"), 10, 3);

    // Card 2, "Dati Professionisti".
    titolo(2, QStringLiteral("Iscrizione Albo Professionale "), 0);
    campo(2, QStringLiteral("txtAlboProfessionale"), QStringLiteral("Descrizione Albo"), 1, 1);
    campo(2, QStringLiteral("txtAlboProvincia"), QStringLiteral("Provincia "), 1, 3);
    campo(2, QStringLiteral("txtAlboNumeroIscrizione"), QStringLiteral("Num. Iscrizione"), 2, 1);
    campo(2, QStringLiteral("txtAlboDataIscrizione"), QStringLiteral("Data Iscrizione"), 2, 3);
    campo(2, QStringLiteral("txtTitolo"), QStringLiteral("Titolo"), 3, 1);
    titolo(2, QStringLiteral("Ritenuta d'acconto"), 4);
    campo(2, QStringLiteral("txtTipoRA"), QStringLiteral("Causale Pagamento (Tipo Ritenuta  RT01 / RT02)"), 5, 1);
    lblTipoRA = descrizione(2, QStringLiteral("lblTipoRA"), 5, 2, 2);
    campo(2, QStringLiteral("txtAlqRA"), QStringLiteral("Alq. R.A. %"), 6, 1);
    titolo(2, QStringLiteral("Altra Ritenuta"), 7);
    campo(2, QStringLiteral("txtTipoAltraRitenuta"), QStringLiteral("Tipo Ritenuta"), 8, 1);
    lblTipoAltraRitenuta = descrizione(2, QStringLiteral("lblTipoAltraRitenuta"), 8, 2, 2);
    campo(2, QStringLiteral("txtAlqAr"), QStringLiteral("Alq. A.R. %"), 9, 1);
    campo(2, QStringLiteral("txtCausalePagamentoAR"), QStringLiteral("Causale Pagamento"), 10, 1);
    lblCausalePagamentoAR = descrizione(2, QStringLiteral("lblCausalePagamentoAR"), 10, 2, 2);
    titolo(2, QStringLiteral("Casse Previdenziali"), 11);
    for (int k = 1; k <= 2; ++k) {
        const int riga = 12 + (k - 1) * 3;
        const QString n = QString::number(k);
        titolo(2, n + QStringLiteral(")"), riga);
        campo(2, QStringLiteral("txtTipo") + n, QStringLiteral("Tipo Cassa"), riga + 1, 1);
        QLabel *tipo = descrizione(2, QStringLiteral("lblTipo") + n, riga + 1, 2, 2);
        campo(2, QStringLiteral("txtAlq") + n, QStringLiteral("Alq. Cassa %"), riga + 2, 1);
        QCheckBox *ra = casella(2, QStringLiteral("chkAssoggettamentoRA") + n, QStringLiteral("R.A."), riga + 2, 2);
        campo(2, QStringLiteral("txtSiglaIvaCassa") + n, QStringLiteral("Sigla Iva"), riga + 3, 1);
        QLabel *sigla = descrizione(2, QStringLiteral("lblSiglaIvaCassa") + n, riga + 3, 2, 2);
        (k == 1 ? lblTipo1 : lblTipo2) = tipo;
        (k == 1 ? chkAssoggettamentoRA1 : chkAssoggettamentoRA2) = ra;
        (k == 1 ? lblSiglaIvaCassa1 : lblSiglaIvaCassa2) = sigla;
    }

    // Card 3, "Varie / Opzioni".
    const QString intestazioni[] = {QStringLiteral("Fatture / Parcelle - Prima o Unica Numerazione"),
                                    QStringLiteral("Fatture / Parcelle  - Seconda Numerazione"),
                                    QStringLiteral("Note di Credito")};
    const QString esempi[] = {QStringLiteral("/A"), QStringLiteral("/B"), QStringLiteral("/C")};
    for (int k = 0; k < 3; ++k) {
        const int riga = k * 4;
        const QString n = QString::number(k + 1);
        titolo(3, intestazioni[k], riga);
        if (k == 1) {
            chkSecondaNumerazione = casella(3, QStringLiteral("chkSecondaNumerazione"), QString(), riga, 2);
            lblSecondaNumerazione = descrizione(3, QStringLiteral("lblSecondaNumerazione"), riga, 3);
        }
        campo(3, QStringLiteral("txtCoda") + n, QStringLiteral("Coda Opzionale (es.: %1)").arg(esempi[k]), riga + 1, 1);
        campo(3, QStringLiteral("txtTipoDocumento") + n, QStringLiteral("Tipo Documento (*)"), riga + 2, 1);
        lblTipoDocumento[k] = descrizione(3, QStringLiteral("lblTipoDocumento") + n, riga + 2, 2, 2);
        campo(3, QStringLiteral("txtCaratteristica") + n, QStringLiteral("Caratteristica (*)"), riga + 3, 1);
        lblCaratteristica[k] = descrizione(3, QStringLiteral("lblCaratteristica") + n, riga + 3, 2, 2);
    }
    titolo(3, QStringLiteral("Fatture di Integrazione"), 12);
    chkIntegrazione = casella(3, QStringLiteral("chkIntegrazione"), QString(), 12, 2);
    lblIntegrazione = descrizione(3, QStringLiteral("lblIntegrazione"), 12, 3);
    campo(3, QStringLiteral("txtCoda4"), QStringLiteral("Coda Opzionale (es.: /D)"), 13, 1);
    for (QLabel *stato : {lblSecondaNumerazione, lblIntegrazione}) {
        stato->setAutoFillBackground(false);
        stato->setText(QStringLiteral("(disattivata)"));
    }

    // Card 4, "Soggetto Trasmittente".
    titolo(4, QStringLiteral("Soggetto Trasmittente (se diverso da Soggetto Emittente)"), 0);
    campo(4, QStringLiteral("txtTXIdPaese"), QStringLiteral("Id. Paese"), 1, 1);
    campo(4, QStringLiteral("txtTXIdCodice"), QStringLiteral("Identificativo Fiscale"), 1, 3);
    campo(4, QStringLiteral("txtTXTelefono"), QStringLiteral("Telefono"), 2, 1);
    campo(4, QStringLiteral("txtTXEmail"), QStringLiteral("Email"), 3, 1, 3);

    for (int s = 0; s < 5; ++s)
        m_griglie[s]->setRowStretch(m_griglie[s]->rowCount(), 1);

    // The rules between fields. Qt raises toggled and textChanged also when
    // the program sets a box or a text, so they follow a loaded record.
    connect(chkDelega, &QCheckBox::toggled, this, [this] { delegaCambiata(); });
    connect(chkSecondaNumerazione, &QCheckBox::toggled, this,
            [this] { aggiornaStato(chkSecondaNumerazione, lblSecondaNumerazione); });
    connect(chkIntegrazione, &QCheckBox::toggled, this, [this] { aggiornaStato(chkIntegrazione, lblIntegrazione); });
    connect(testo("txtTipoRA"), &QLineEdit::textChanged, this, [this] { dipendentiRitenuta(); });
    for (const char *paese : {"txtIdPaese", "txtTXIdPaese"})
        connect(testo(paese), &QLineEdit::textChanged, this, [this] {
            if (m_frame && m_frame->aDatis().Conteggio() == NumeroDati)
                tipiIdentificativi(m_frame->aDatis());
        });
    connect(testo("txtCausalePagamentoAR"), &QLineEdit::textChanged, this, [this] { dipendentiAltraRitenuta(); });
    connect(testo("txtTipo1"), &QLineEdit::textChanged, this, [this] { dipendentiCassa(1); });
    connect(testo("txtTipo2"), &QLineEdit::textChanged, this, [this] { dipendentiCassa(2); });
    connect(chkAssoggettamentoRA1, &QCheckBox::toggled, this, [this](bool v) { collegaRitenutaCassa(1, v); });
    connect(chkAssoggettamentoRA2, &QCheckBox::toggled, this, [this](bool v) { collegaRitenutaCassa(2, v); });
    testo("txtDenominazione")->installEventFilter(this);
    for (const char *nome : {"txtIdPaese", "txtNazione", "txtTXIdPaese"})
        testo(nome)->installEventFilter(this);
    for (int k = 1; k <= 3; ++k) {
        m_testi.value(QStringLiteral("txtTipoDocumento%1").arg(k))->installEventFilter(this);
        m_testi.value(QStringLiteral("txtCaratteristica%1").arg(k))->installEventFilter(this);
    }
    for (int n : Validati) {
        QLineEdit *l = m_testi.value(QString::fromLatin1(descrittore(n).controllo));
        m_validati.insert(l, n);
        l->installEventFilter(this);
    }
    delegaCambiata();
    dipendentiRitenuta();
    dipendentiAltraRitenuta();
    dipendentiCassa(1);
    dipendentiCassa(2);

    Twip::DimensionaECentra(this, 12000, 8400);
    m_frame = new tqExplorerBar(this, this);
}

// ---- Building the cards --------------------------------------------------------------

QWidget *frmDatiGeneraliAzienda::creaScheda(int n)
{
    auto *scheda = new QFrame(this);
    scheda->setObjectName(QStringLiteral("corInput%1").arg(n));
    m_griglie[n] = new QGridLayout(scheda);
    m_griglie[n]->setHorizontalSpacing(8);
    m_griglie[n]->setVerticalSpacing(6);
    m_griglie[n]->setColumnStretch(1, 1);
    m_griglie[n]->setColumnStretch(3, 1);
    m_schede[n] = scheda;
    return scheda;
}

QLineEdit *frmDatiGeneraliAzienda::campo(int scheda, const QString &nome, const QString &didascalia, int riga,
                                         int colonna, int ampiezza)
{
    auto *l = new QLabel(didascalia, m_schede[scheda]);
    l->setTextFormat(Qt::PlainText);
    m_griglie[scheda]->addWidget(l, riga, colonna - 1);
    auto *t = new QLineEdit(m_schede[scheda]);
    t->setObjectName(nome);
    m_griglie[scheda]->addWidget(t, riga, colonna, 1, ampiezza);
    m_testi.insert(nome, t);
    return t;
}

QLabel *frmDatiGeneraliAzienda::descrizione(int scheda, const QString &nome, int riga, int colonna, int ampiezza)
{
    auto *l = new QLabel(m_schede[scheda]);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    m_griglie[scheda]->addWidget(l, riga, colonna, 1, ampiezza);
    return l;
}

QLabel *frmDatiGeneraliAzienda::titolo(int scheda, const QString &testo, int riga)
{
    auto *l = new QLabel(testo, m_schede[scheda]);
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    m_griglie[scheda]->addWidget(l, riga, 0, 1, 2);
    return l;
}

QCheckBox *frmDatiGeneraliAzienda::casella(int scheda, const QString &nome, const QString &testo, int riga, int colonna,
                                           int ampiezza)
{
    auto *c = new QCheckBox(testo, m_schede[scheda]);
    c->setObjectName(nome);
    m_griglie[scheda]->addWidget(c, riga, colonna, 1, ampiezza);
    return c;
}

// ---- Frame events --------------------------------------------------------------------

void frmDatiGeneraliAzienda::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = tg::Percorso(tg::PercorsoAzienda) + mDittaInLinea::NomeDatabaseAzienda;
    nInput = NumeroDati;
}

void frmDatiGeneraliAzienda::InizializzaInput(DatiScheda &aDati)
{
    for (const Descrittore &d : Descrittori) {
        cDato &dato = aDati[d.n];
        QWidget *controllo = findChild<QWidget *>(QString::fromLatin1(d.controllo));
        dato.ControlloAssociato(controllo);
        dato.Etichetta(QString::fromUtf8(d.etichetta));
        if (d.tipo == Casella)
            continue;
        dato.TipoInput(tipoInput(d.tipo));
        if (d.tipo == Importo)
            dato.Decimali(2);
        dato.LunghezzaMassima(d.lunghezza);
        dato.Obbligatorio(d.opzioni & R);
        dato.Maiuscolo(d.opzioni & U);
        dato.SenzaSpazi(d.opzioni & S);
    }
    for (const Limiti &l : LimitiAliquote) {
        aDati[l.n].ValoreMinimo(l.minimo);
        aDati[l.n].ValoreMassimo(l.massimo);
    }
    // Digits only: the postcode and the telephone numbers.
    for (const Descrittore &d : Descrittori)
        if (d.tipo == Cifre)
            if (QLineEdit *l = m_testi.value(QString::fromLatin1(d.controllo)))
                l->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), l));

    QWidget *principale = RegistroFinestreCaricate::Principale();
    for (const Ricerca &r : Ricerche) {
        cDato &dato = aDati[r.n];
        auto *etichetta = findChild<QLabel *>(QString::fromLatin1(r.etichetta));
        if (principale)
            dato.LegaElencoF4(principale, QString::fromLatin1(r.elenco), dato.ControlloAssociato(), etichetta);
        dato.Direttiva(dc::VerificaCodice(QString::fromLatin1(r.connessione), QString::fromLatin1(r.sql),
                                          dc::EtichettaCampo(etichetta), QString::fromLatin1(r.mostrato)));
    }
    // The two "R.A." boxes exclude each other.
    aDati[35].DatiCollegati({&aDati[38]});
    aDati[38].DatiCollegati({&aDati[35]});
    tipiIdentificativi(aDati);
}

void frmDatiGeneraliAzienda::SchedaCarica(DatiScheda &aDati, qint32 &, QString &, quint8 &)
{
    // The document-type lookup always finds its kind.
    mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 1);
    ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                 tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                                 tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle));
    const ArchivioDatiAzienda::DatiGenerali dati = archivio.LeggiDatiGenerali(mDittaInLinea::CodiceAziendaInLinea());
    const auto &v = dati.valori;
    // The stored "R.A." switches are shown as they are.
    m_caricamento = true;
    struct Fine
    {
        bool &caricamento;
        ~Fine() { caricamento = false; }
    } fine{m_caricamento};
    // The catalogue's switches first: the delegation's rule runs before the
    // PA box takes its stored state.
    if (dati.rigaCatalogo) {
        chkDelega->setChecked(v.value(QStringLiteral("Delega")).toBool());
        chkFatturaPA->setChecked(v.value(QStringLiteral("AttivaFatturaPA")).toBool());
    }
    const auto carica = [&](const QStringList &colonne) {
        for (const Descrittore &d : Descrittori) {
            const QString colonna = QString::fromLatin1(d.colonna);
            if (!colonne.contains(colonna))
                continue;
            const QVariant valore = v.value(colonna);
            if (d.tipo == Casella) {
                qobject_cast<QCheckBox *>(aDati[d.n].ControlloAssociato())->setChecked(valore.toBool());
            } else if (d.tipo == Importo) {
                // Without thousands separators, so that the share capital's
                // ten characters hold every amount they can take.
                (void)aDati[d.n].Valore(valore.isValid() ? Currency::daVariant(valore).formatta(QStringLiteral("0.00"))
                                                         : QString());
            } else {
                (void)aDati[d.n].Valore(valore.toString());
            }
        }
    };
    if (dati.rigaStudio)
        carica(ArchivioDatiAzienda::CampiStudio());
    if (dati.rigaFattura)
        carica(ArchivioDatiAzienda::CampiFattura());
    chkFatturaPA->setEnabled(chkDelega->isChecked());
    // The rates after their reasons: a stored rate without its reason shows open.
    abilitaAliquote();
}

void frmDatiGeneraliAzienda::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    const auto valore = [&aDati](int n) { return aDati[n].Valore().toString(); };
    // The e-mail addresses.
    if (nControllo == 20 || nControllo == tqFrame::TuttaLaScheda) {
        Annulla = !tqGestioneStringheProgrammi::VerificaEmail(valore(20));
        if (Annulla && testo("txtEmail")->isEnabled()) {
            vaiA(testo("txtEmail"));
            return;
        }
    }
    if (nControllo == 44 || nControllo == tqFrame::TuttaLaScheda) {
        Annulla = !tqGestioneStringheProgrammi::VerificaEmail(valore(44));
        if (Annulla && testo("txtTXEmail")->isEnabled()) {
            vaiA(testo("txtTXEmail"));
            return;
        }
    }
    if (nControllo != 255)
        return;

    const auto rifiuta = [this, &Annulla](const QString &messaggio, int icona, QWidget *controllo) {
        tqSistema::Messaggio(messaggio, icona, windowTitle());
        Annulla = true;
        if (controllo)
            vaiA(controllo);
    };
    // A question whose No refuses.
    const auto chiedi = [this, &Annulla](const QString &frase, QWidget *controllo) {
        if (tqSistema::Messaggio(frase + Acapo + QStringLiteral("Vuoi continuare?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                 windowTitle()) != tqSistema::vbNo)
            return false;
        Annulla = true;
        vaiA(controllo);
        return true;
    };
    const auto obbligatorio = [](int n) {
        return QStringLiteral("Il campo ") + QString::fromUtf8(descrittore(n).etichetta) +
               QStringLiteral(" è obbligatorio!");
    };
    const int info = tqSistema::vbInformation;

    if (valore(1).isEmpty())
        return rifiuta(obbligatorio(1), info, testo("txtIdPaese"));
    if (valore(11).isEmpty())
        return rifiuta(obbligatorio(11), info, testo("txtNazione"));
    if (!valore(33).isEmpty() && !valore(36).isEmpty() && valore(33) == valore(36))
        return rifiuta(QStringLiteral("I 2 Tipo Cassa non possono essere uguali!"), tqSistema::vbCritical,
                       testo("txtTipo1"));
    if (!valore(31).isEmpty() && zero(valore(32)) &&
        chiedi(QStringLiteral("L'Aliquota Ritenuta d'acconto è 0 in presenza di Causale e pertanto non verrà "
                              "calcolata in fattura."),
               testo("txtAlqRA")))
        return;
    // A rate never acts without its payment reason: the invoices would
    // withhold it, and their e-invoices be refused for the missing reason.
    if (valore(31).isEmpty() && !zero(valore(32)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Ritenuta d'acconto il campo Causale Pagamento è "
                                      "obbligatorio."),
                       info, testo("txtTipoRA"));
    if ((!valore(57).isEmpty() || !valore(59).isEmpty()) && zero(valore(58)) &&
        chiedi(QStringLiteral("L'Aliquota Altra Ritenuta è 0 in presenza di Tipo o Causale e pertanto non verrà "
                              "calcolata in fattura."),
               testo("txtCausalePagamentoAR")))
        return;
    if (valore(57).isEmpty() && !zero(valore(58)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Altra Ritenuta il campo Tipo è obbligatorio."), info,
                       testo("txtTipoAltraRitenuta"));
    if (valore(59).isEmpty() && !zero(valore(58)))
        return rifiuta(QStringLiteral("In presenza di Aliquota Altra Ritenuta il campo Causale Pagamento è "
                                      "obbligatorio."),
                       info, testo("txtCausalePagamentoAR"));
    if (!valore(33).isEmpty() && zero(valore(34)) &&
        chiedi(QStringLiteral("L'Aliquota Cassa 1 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura."),
               testo("txtAlq1")))
        return;
    if (!valore(36).isEmpty() && zero(valore(37)) &&
        chiedi(QStringLiteral("L'Aliquota Cassa 2 è 0 in presenza di tipo e pertanto non verrà calcolata in fattura."),
               testo("txtAlq2")))
        return;
    const bool seconda = chkSecondaNumerazione->isChecked();
    const bool integrazione = chkIntegrazione->isChecked();
    if (seconda && valore(45) == valore(48))
        return rifiuta(QStringLiteral("È necessario che le due numerazioni abbiano coda differente!"), info,
                       testo("txtCoda1"));
    if (integrazione && valore(61) == valore(45))
        return rifiuta(
            QStringLiteral("È necessario che Prima Numerazione e Fatture di Integrazione abbiano coda differente!"),
            info, testo("txtCoda1"));
    if (seconda && integrazione && valore(61) == valore(48))
        return rifiuta(
            QStringLiteral("È necessario che Seconda Numerazione e Fatture di Integrazione abbiano coda differente!"),
            info, testo("txtCoda2"));
    if (valore(6).isEmpty() || valore(8).size() != 5 || valore(9).isEmpty() || valore(10).size() != 2 ||
        valore(11).size() != 2)
        return rifiuta(QStringLiteral("Nella Sede è necessaria la presenza dei campi:") + Acapo +
                           QStringLiteral("Indirizzo, Cap (5 caratteri), Comune, Provincia (2 caratteri) e Nazione (2 "
                                          "caratteri)!"),
                       info, nullptr);
    if (valore(13).trimmed().isEmpty() != valore(14).trimmed().isEmpty())
        return rifiuta(QStringLiteral("I campi ") + QString::fromUtf8(descrittore(13).etichetta) +
                           QStringLiteral(" e ") + QString::fromUtf8(descrittore(14).etichetta) +
                           QStringLiteral(" devono essere entrambi presenti o entrambi assenti!"),
                       info, nullptr);
}

void frmDatiGeneraliAzienda::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    ArchivioDatiAzienda::Valori valori;
    for (const Descrittore &d : Descrittori) {
        const QString colonna = QString::fromLatin1(d.colonna);
        QWidget *controllo = aDati[d.n].ControlloAssociato();
        if (d.tipo == Casella) {
            valori.insert(colonna, qobject_cast<QCheckBox *>(controllo)->isChecked());
        } else if (d.tipo == Importo) {
            const auto v = aliquota(aDati[d.n].Valore().toString());
            valori.insert(colonna, v ? v->comeVariant() : QVariant());
        } else {
            valori.insert(colonna, aDati[d.n].Valore().toString());
        }
    }
    valori.insert(QStringLiteral("DelegaCatalogo"), chkDelega->isChecked());
    valori.insert(QStringLiteral("AttivaFatturaPACatalogo"), chkFatturaPA->isChecked());
    try {
        ArchivioDatiAzienda archivio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                     tg::ConnessioneCondivisa(MainModulo::ConnessioneCatalogo),
                                     tg::ConnessioneCondivisa(MainModulo::ConnessioneTabelle));
        archivio.SalvaDatiGenerali(mDittaInLinea::CodiceAziendaInLinea(), valori);
    } catch (const Errore &e) {
        tqSistema::Messaggio(QStringLiteral("Impossibile salvare i dati dell'azienda.") + Acapo + e.Descrizione(),
                             tqSistema::vbCritical, windowTitle());
        Annulla = true;
    }
}

// ---- Rules ---------------------------------------------------------------------------

bool frmDatiGeneraliAzienda::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QString nome = oggetto->objectName();
    if (evento->type() == QEvent::KeyPress && nome == QLatin1String("txtDenominazione") &&
        static_cast<QKeyEvent *>(evento)->text().contains(QStringLiteral("§")))
        return true;
    if (evento->type() == QEvent::FocusIn) {
        if (nome.startsWith(QLatin1String("txtTipoDocumento")))
            mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 1);
        else if (nome.startsWith(QLatin1String("txtCaratteristica")))
            mDittaInLinea::ValoreSessione(QStringLiteral("TipologiaTabella"), 2);
    } else if (evento->type() == QEvent::FocusOut) {
        if (nome == QLatin1String("txtIdPaese") || nome == QLatin1String("txtNazione") ||
            nome == QLatin1String("txtTXIdPaese")) {
            auto *l = static_cast<QLineEdit *>(oggetto);
            if (l->text().trimmed().isEmpty())
                l->setText(QStringLiteral("IT"));
        }
        const auto it = m_validati.constFind(oggetto);
        if (it != m_validati.cend()) {
            // Leaving for OK (which checks the whole card) or Annulla, or
            // by leaving the window, checks nothing here.
            const QWidget *verso = QApplication::focusWidget();
            const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
            if (!(m_frame && (verso == m_frame->ButtonANNULLA() || verso == m_frame->ButtonOK())) &&
                motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
                // Once the focus has settled: a refusal puts it back.
                const int n = it.value();
                QMetaObject::invokeMethod(
                    this, [this, n] { validaCampo(n); }, Qt::QueuedConnection);
            }
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmDatiGeneraliAzienda::validaCampo(int n)
{
    if (m_inValidazione || !m_frame || m_frame->Visualizza() != 2 || m_frame->ConfermaInCorso() || !isVisible())
        return;
    m_inValidazione = true;
    try {
        bool annulla = false;
        m_frame->DatiValidate(annulla, quint8(n));
    } catch (const std::exception &e) {
        tqSistema::Messaggio(QString::fromUtf8(e.what()), tqSistema::vbCritical, windowTitle());
    }
    m_inValidazione = false;
}

void frmDatiGeneraliAzienda::vaiA(QWidget *controllo)
{
    for (int s = 0; s < 5; ++s)
        if (m_schede[s] == controllo->parentWidget() && m_frame && m_frame->SchedaInput() != s)
            m_frame->SchedaInput(quint8(s));
    controllo->setFocus(Qt::OtherFocusReason);
}

void frmDatiGeneraliAzienda::delegaCambiata()
{
    const bool delega = chkDelega->isChecked();
    chkFatturaPA->setEnabled(delega);
    if (!delega)
        chkFatturaPA->setChecked(false);
}

void frmDatiGeneraliAzienda::aggiornaStato(QCheckBox *c, QLabel *stato)
{
    stato->setText(c->isChecked() ? QStringLiteral("(attivata)") : QStringLiteral("(disattivata)"));
}

void frmDatiGeneraliAzienda::dipendentiRitenuta()
{
    if (testo("txtTipoRA")->text().isEmpty() && m_frame && m_frame->aDatis().Conteggio() > 0)
        (void)m_frame->aDati(32).Valore(0);
    abilitaAliquote();
}

void frmDatiGeneraliAzienda::dipendentiAltraRitenuta()
{
    if (testo("txtCausalePagamentoAR")->text().isEmpty() && m_frame && m_frame->aDatis().Conteggio() > 0)
        (void)m_frame->aDati(58).Valore(0);
    abilitaAliquote();
}

void frmDatiGeneraliAzienda::abilitaAliquote()
{
    // A rate is open while its payment reason is there. A rate stored without
    // its reason still acts on every invoice: it stays open, to be seen and
    // cleared, and the card refuses it until the reason is given.
    for (const auto &[causale, aliquota] :
         {std::pair{"txtTipoRA", "txtAlqRA"}, std::pair{"txtCausalePagamentoAR", "txtAlqAr"}})
        testo(aliquota)->setEnabled(!testo(causale)->text().isEmpty() || !zero(testo(aliquota)->text()));
}

void frmDatiGeneraliAzienda::tipiIdentificativi(DatiScheda &aDati)
{
    // An identifier of another country is not an Italian one: typed freely.
    const bool emittente = paeseItalia(testo("txtIdPaese"));
    const bool trasmittente = paeseItalia(testo("txtTXIdPaese"));
    for (const Descrittore &d : Descrittori)
        if (d.tipo == PartitaIva || d.tipo == CodiceFiscale)
            aDati[d.n].TipoInput((d.n == 42 ? trasmittente : emittente) ? tipoInput(d.tipo) : cDato::InputTesto);
}

void frmDatiGeneraliAzienda::dipendentiCassa(int n)
{
    const QString k = QString::number(n);
    const bool presente = !m_testi.value(QStringLiteral("txtTipo") + k)->text().isEmpty();
    QLineEdit *alq = m_testi.value(QStringLiteral("txtAlq") + k);
    QLineEdit *sigla = m_testi.value(QStringLiteral("txtSiglaIvaCassa") + k);
    QCheckBox *ra = n == 1 ? chkAssoggettamentoRA1 : chkAssoggettamentoRA2;
    alq->setEnabled(presente);
    ra->setEnabled(presente);
    sigla->setEnabled(presente);
    if (presente)
        return;
    ra->setChecked(false);
    if (m_frame && m_frame->aDatis().Conteggio() > 0) {
        (void)m_frame->aDati(n == 1 ? 34 : 37).Valore(0);
        (void)m_frame->aDati(n == 1 ? 39 : 40).Valore(QString());
    }
    (n == 1 ? lblSiglaIvaCassa1 : lblSiglaIvaCassa2)->hide();
}

void frmDatiGeneraliAzienda::collegaRitenutaCassa(int n, bool spuntata)
{
    if (!spuntata || m_inRegola || m_caricamento)
        return;
    m_inRegola = true;
    (n == 1 ? chkAssoggettamentoRA2 : chkAssoggettamentoRA1)->setChecked(false);
    m_inRegola = false;
}
