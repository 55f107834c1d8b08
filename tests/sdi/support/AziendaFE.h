#pragma once

// A company for the e-invoice writer's tests: the invoicing fixture (real
// schema, the company in line as dbDolvenstra, the message box scripted) with
// the path slots the writer uses (12 the company folder, 13 its "FatturePA/",
// 9 its "Allegati/"), the code tables the program ships open as dbTabelle,
// and every row the writer reads written in a few lines. Each row is a struct
// with sound defaults; a field of std::optional left nullopt is stored null;
// "altri" adds any other column of the table (name -> value). VAT codes are
// given plain ("22") and stored right-aligned to five characters, as the
// program stores them.
//
// completa() writes one sound, complete case and returns its register row:
// every test starts from it and changes one thing (aggiorna()).

#include "support/AziendaFatture.h"

#include "common/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class AziendaFE : public AziendaFatture
{
public:
    // Extra columns of a row: column -> value.
    using Colonne = QHash<QString, QVariant>;

    AziendaFE();
    ~AziendaFE();

    // ---- Folders (each ends in "/") ----
    QString cartellaAzienda() const { return cartelle.azienda(Codice); }                         // path slot 12
    QString cartellaFE() const { return cartellaAzienda() + QStringLiteral("FatturePA/"); }      // slot 13
    QString cartellaAllegati() const { return cartellaAzienda() + QStringLiteral("Allegati/"); } // slot 9
    // The attachments folder of a customer: "Allegati/" + code padded with "0" to five.
    QString cartellaAllegati(qint64 codRubrica) const;

    // The code tables as shipped (dbTabelle).
    std::shared_ptr<tqGestioneTabelle::Connessione> tabelle() const;

    // ---- The company ----
    // Its e-invoice data (the one DatiFatturaElettronica row).
    struct DatiFE
    {
        QString IdPaese = QStringLiteral("IT");
        QString IdCodice = QStringLiteral("01234567897");
        QString CodiceFiscale = QStringLiteral("01234567897");
        QString Nome{}, Cognome{}, Titolo{}, CodEORI{};
        QString AlboProfessionale{}, AlboProvincia{}, AlboNumeroIscrizione{};
        QDate AlboDataIscrizione{}; // invalid: null
        QString RegimeFiscale = QStringLiteral("RF01");
        QString Indirizzo = QStringLiteral("Via Garibaldi");
        QString NumeroCivico = QStringLiteral("10");
        QString Cap = QStringLiteral("47121");
        QString Comune = QStringLiteral("Forli'");
        QString Provincia = QStringLiteral("FC");
        QString Nazione = QStringLiteral("IT");
        QString REAUfficio{}, REANumero{};
        std::optional<Currency> REACapitaleSociale{}; // nullopt: null
        bool REASocioUnico = false;
        bool REAStatoLiquidazione = false;
        QString Telefono = QStringLiteral("0543123456");
        QString Fax{};
        QString Email = QStringLiteral("studio@dolvenstra.it");
        QString TXIdPaese{}, TXIdCodice{}, TXTelefono{}, TXEmail{};
        Colonne altri{};
    };
    // Replaces the company's DatiFatturaElettronica row(s) with one row.
    void datiFE(const DatiFE &d);

    // Its billing data (the one DatiStudio row); the name is also the company
    // name in line (NomeAziendaInLinea) and its values the session's cache.
    struct Studio
    {
        QString Denominazione = QStringLiteral("Studio Dolvenstra Srl");
        std::optional<Currency> AlqRA = Currency();
        std::optional<QString> TipoRA = QStringLiteral("A");
        QString TipoAR{}, CausalePagamentoAR{};
        std::optional<Currency> AlqAR = Currency();
        QString TipoCassa1{}, TipoCassa2{};
        std::optional<Currency> AlqCassa1 = Currency(), AlqCassa2 = Currency();
        QString CodSiglaIvaCassa1{}, CodSiglaIvaCassa2{}; // plain codes
        QString Coda{}, Coda2{}, Coda3{};
        Colonne altri{};
    };
    void datiStudio(const Studio &s);

    // ---- VAT codes (SigleIva) ----
    struct Sigla
    {
        QString Codice = QStringLiteral("22"); // plain
        QString Descrizione{};                 // "": "Iva al <code>"
        Currency Aliquota = Currency::daUnita(22);
        QString NuovaNatura{};
        QString AswTipoEsenzione{};
        bool EsenzioneBollo = false;
        Colonne altri{};
    };
    qint32 sigla(const Sigla &s);

    // ---- The counterpart ----
    struct Sede
    {
        int TipoSede = 0;
        QString Indirizzo = QStringLiteral("Via Roma 1");
        QString CAP = QStringLiteral("20100");
        QString Comune = QStringLiteral("Milano");
        QString Provincia = QStringLiteral("MI");
        QString Nazione{}; // "": left empty
        Colonne altri{};
    };
    struct Persona
    {
        int Tipo = 0;
        QString CodiceFiscale{};
        QString Cognome = QStringLiteral("Bianchi");
        QString Nome = QStringLiteral("Luca");
        Colonne altri{};
    };
    struct Controparte
    {
        qint64 Codice = 42;
        QString RagioneSociale = QStringLiteral("Alfa Servizi Srl");
        QString PartitaIva = QStringLiteral("12345678903");
        QString CodiceFiscale = QStringLiteral("12345678903");
        QString TitoloCortesia{};
        std::optional<int> FEModalita = 3;
        QString IPA{};
        QString FEDestinatario = QStringLiteral("ABC1234");
        QString FEPec{};
        QString StatoEstero{};
        std::optional<Currency> AlqRitAcconto{}; // nullopt: null
        QString TipoRitAcconto{};
        QString CodSiglaIvaEsenzione{}, ProtocolloEsenzione{}, ProgressivoEsenzione{};
        QDate DataEsenzione{}; // invalid: null
        std::vector<Sede> sedi = {Sede{}};
        std::vector<Persona> persone{};
        Colonne altri{};
    };
    // The Rubrica row with its seats and persons; returns its ID.
    qint32 controparte(const Controparte &c);
    void sede(qint32 idRubrica, const Sede &s);
    qint32 persona(qint32 idRubrica, const Persona &p);

    // ---- The issued document ----
    struct Documento
    {
        qint64 NumeroDocumento = 12;
        QDate DataDocumento = QDate(2024, 3, 15);
        int SegnoMovimento = 1;
        int Sezionale = 0;
        qint64 codRubrica = 42;
        Currency Imponibile = Currency::daUnita(150);
        Currency Iva = Currency::daUnita(33);
        Currency Importo = Currency::daUnita(183);
        Currency TotaleAltriAddebiti{};
        Currency Cassa1{}, Cassa2{}, ImponibileCassa1{}, ImponibileCassa2{};
        std::optional<Currency> RitenutaAcconto{};          // nullopt: null (no withholding)
        std::optional<Currency> AltraRitenuta = Currency(); // nullopt: null
        std::optional<Currency> ImportoScontoCassa = Currency();
        Colonne altri{};
    };
    qint32 documento(const Documento &d);

    // A line of the document (ImportiDaFatturare).
    struct Riga
    {
        QString RigaInFattura = QStringLiteral("Consulenza");
        Currency Importo = Currency::daUnita(100);
        Currency Quantita = Currency::daUnita(1);
        std::optional<Currency> ImportoUnitario{}; // nullopt: the amount
        Currency AliquotaIva = Currency::daUnita(22);
        QString CodSiglaIva = QStringLiteral("22"); // plain
        int OrdineRighe = 0;
        int TipoAddebito = 0;
        bool RichiestaQuantita = false;
        qint64 codRubrica = 42;
        Colonne altri{};
    };
    qint32 riga(qint32 idFatturaEmessa, const Riga &r);
    // A managerial datum of a line (AltriDatiGestionali).
    qint32 altroDato(qint32 idRiga, qint32 idFatturaEmessa, const QString &tipo, const QString &testo,
                     Currency numero = {}, const QDate &data = {});

    // A VAT detail row (FattureEmesseDettaglioIva).
    struct RigaIva
    {
        QString CodSiglaIva = QStringLiteral("22"); // plain
        QString Assoggettamento = QStringLiteral("Totale importi al 22,00%");
        Currency Imponibile = Currency::daUnita(150);
        std::optional<Currency> AliquotaIva = Currency::daUnita(22);
        Currency Iva = Currency::daUnita(33);
        std::optional<Currency> ImponibileElettronica = Currency();
        QString CodPianoDeiConti = QStringLiteral("R01");
        Colonne altri{};
    };
    qint32 rigaIva(qint32 idFatturaEmessa, const RigaIva &r);

    // A linked document (DatiSupplementari).
    struct Supplementare
    {
        int Tipo = 0;
        int RiferimentoNumeroLinea = 0;
        QString NumeroDocumento = QStringLiteral("ORD-1");
        QDate Data = QDate(2024, 2, 1);
        QString NumItem{}, CodiceCommessaConvenzione{}, CodiceCUP{}, CodiceCIG{};
        Colonne altri{};
    };
    qint32 supplementare(qint32 idFatturaEmessa, const Supplementare &s);

    // ---- The e-invoice register ----
    struct Registro
    {
        qint32 IDFatturaEmessa = 0; // 0: the last document written
        QString NomeFile = QStringLiteral("IT01234567897_0000A.xml");
        int TipoDocumento = 0;
        QString ProgressivoInvio = QStringLiteral("0000A");
        std::optional<QString> CodaDocumento{}; // nullopt: null
        QString CausaleDocumento{};
        bool BolloAssolto = false;
        Currency BolloImporto{};
        int SAL = 0;
        int EsigibilitaIva = 0;
        Currency Importo = Currency::daUnita(183);
        QString RiferimentoAmministrazione{};
        QString PagamentoCondizioni{}, PagamentoModalita{};
        QDate PagamentoDataScadenza{}; // invalid: null
        QString PagamentoUfficioPostale{}, PagamentoIstituto{}, PagamentoIBAN{}, PagamentoBIC{};
        qint64 CodRubrica = 42;
        // What the register shows of the row.
        qint64 NumeroDocumento = 12;
        QDate DataDocumento = QDate(2024, 3, 15); // invalid: null
        QString IpaDestinatario = QStringLiteral("ABC1234");
        QString Pec{};
        QString TxIdPaese = QStringLiteral("IT");
        QString TxCodice = QStringLiteral("01234567897");
        Colonne altri{};
    };
    qint32 registro(const Registro &r);

    // An attachment row (CatalogoAllegati) and, unless contenuto is nullopt,
    // its file "NomeFile" + "EstensioneFile" in the customer's folder.
    struct Allegato
    {
        qint64 codRubrica = 42;
        qint32 IDFatturaElettronica = 0;
        QString NomeFile = QStringLiteral("Contratto");
        QString EstensioneFile = QStringLiteral(".pdf");
        QString Descrizione = QStringLiteral("Contratto di servizio");
        QString Compressione{}, Formato = QStringLiteral("PDF");
        std::optional<QByteArray> contenuto = QByteArray("%PDF-1.4 allegato di prova\n");
        Colonne altri{};
    };
    qint32 allegato(const Allegato &a);

    // A notification row (Notifiche) and, unless contenuto is nullopt, its file in "FatturePA/".
    struct Notifica
    {
        qint32 IDFatturaElettronica = 0;
        QString NomeFile = QStringLiteral("IT01234567897_0000A_RC_001.xml");
        QString Tipo = QStringLiteral("RC");
        QString Progressivo = QStringLiteral("001");
        std::optional<QByteArray> contenuto = QByteArray("<RicevutaConsegna/>\n");
    };
    qint32 notifica(const Notifica &n);

    // ---- The complete case ----
    // Company (Italian, RF01, no funds, no withholding), the VAT code 22 %,
    // customer 42 (a company with a VAT number, a registered office, FEModalita
    // 3 with "ABC1234"), invoice n. 12 of 15/03/2024 with two lines at 22 %
    // (100.00 and 50.00) and its VAT row (150.00, 33.00), its register row
    // "IT01234567897_0000A.xml". Returns the register row's ID; the other IDs
    // stay below.
    qint32 completa();
    qint32 idFattura = 0;        // FattureEmesse.ID of the last document written
    qint32 idControparte = 0;    // Rubrica.ID of the last counterpart written
    qint32 idRegistro = 0;       // FattureElettroniche.ID of the last register row written
    std::vector<qint32> idRighe; // ImportiDaFatturare.ID of the lines of completa()
    qint32 idRigaIva = 0;        // FattureEmesseDettaglioIva.ID of the VAT row of completa()

    // ---- Changes and reads ----
    // UPDATE tabella SET campo = valore [WHERE condizione] (values bound).
    void aggiorna(const QString &tabella, const QString &campo, const QVariant &valore,
                  const QString &condizione = QStringLiteral("1"), const QVariantList &valori = {});
    // A row of a table as field -> value (the first that matches).
    QHash<QString, QVariant> leggiRiga(const QString &tabella, const QString &condizione,
                                       const QVariantList &valori = {}) const;

    // Any other row: of the company database, or of this test's copy of the
    // code tables (e.g. an ASWSigleIva row that no shipped code matches).
    // Returns its rowid.
    qint32 inserisci(const QString &tabella, const Colonne &colonne);
    qint32 inserisciTabelle(const QString &tabella, const Colonne &colonne);

    // A plain VAT code as the program stores it ("22" -> "   22").
    static QString codiceIva(const QString &codice);
};
