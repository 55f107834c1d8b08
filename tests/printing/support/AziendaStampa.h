#pragma once

// A company for the printing tests: the invoicing fixture (real schema, the
// company in line, the message box scripted) with the data the document
// layouts read written in a few lines (the company's printed data and its
// cached values, customers, groups, issued documents and pro-formas with
// their lines, VAT rows and e-invoice records), and every print job sent to
// PDF files in a temporary folder, read back word by word.

#include "support/AziendaFatture.h"

#include "common/Currency.h"
#include "database/mDittaInLinea.h"
#include "platform/DestinazioneStampa.h"
#include "support/ParolePdf.h"
#include "support/StampaDiProva.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class AziendaStampa : public AziendaFatture
{
public:
    // The company in line with its default cached values and session values
    // (datiPredefiniti, sessione), no DatiStudio row, the print jobs to PDF.
    AziendaStampa();
    ~AziendaStampa();

    // ---- The company ----
    // The printed data of the company (its DatiStudio row).
    struct DatiStudio
    {
        QString denominazione = QStringLiteral("Studio Prova");
        std::optional<QString> piede1, piede2, piede3, piede4; // nullopt: null
        bool escludiStampaNumeroFattura = false;
        QString intestazioneColonna1;
        QString primaRigaInFattura;
        QString coda, coda2, coda3;
    };
    // Replaces the company's DatiStudio row(s) with one row.
    void datiStudio(const DatiStudio &d);

    // The cache of the company in line as the constructor sets it: the titles
    // "Fattura", "Fattura B", "Nota di credito", "Fattura pro-forma",
    // "Fattura di Integrazione"; no rates, no labels.
    static mDittaInLinea::DatiAziendaInLinea datiPredefiniti();
    // Sets the cache of the company in line (AggiornaDatiAzienda).
    static void aziendaInLinea(const mDittaInLinea::DatiAziendaInLinea &dati);
    // The session values the single-document layouts read (the constructor
    // sets false, "Fattura", "Fattura pro-forma").
    static void sessione(bool stampaLogo, const QString &descrizioneDocumento, const QString &descrizioneProForma);

    // ---- Customers ----
    struct Sede
    {
        int tipoSede = 0;
        QString indirizzo = QStringLiteral("Via Roma 1");
        std::optional<QString> cap = QStringLiteral("20100"), comune = QStringLiteral("Milano"),
                               provincia = QStringLiteral("MI");
    };
    struct Cliente
    {
        qint64 codice = 1;
        QString ragioneSociale = QStringLiteral("Rossi Mario");
        QString titoloCortesia;
        QString partitaIva;
        QString codiceFiscale;
        QString chiaveRicerca; // "": the search key of the name
        QString codGruppo;
        bool inserisciNote = false;
        std::optional<QString> note; // a RubricaNote row
        std::optional<Sede> sede = Sede{};
    };
    using AziendaFatture::cliente;
    // The customer with its notes row and address row; returns its ID.
    qint32 cliente(const Cliente &c);
    // One more address or notes row of a customer (Rubrica.ID).
    void sede(qint32 idRubrica, const Sede &s);
    void nota(qint32 idRubrica, const QString &testo);
    qint32 gruppo(const QString &sigla, const QString &descrizione);

    // ---- Documents ----
    // A row of FattureEmesse (emesso) or FattureProForma; a nullopt field is stored null.
    struct Testata
    {
        bool emesso = true;
        qint64 numero = 1;
        QDate data = QDate(2024, 3, 15);
        qint64 codRubrica = 1;
        std::optional<int> segno = 1; // SegnoMovimento (issued only)
        std::optional<int> sezionale = 0;
        Currency imponibile, iva, totaleAltriAddebiti, cassa1, cassa2, ritenutaAcconto;
        std::optional<Currency> altraRitenuta = Currency();
        Currency importoScontoCassa, importo;
        QString codiceIncasso;
        bool partitaChiusa = false;
    };
    qint32 fattura(const Testata &t);

    // A line (ImportiDaFatturare) of the document id of that kind.
    struct Riga
    {
        QString testo = QStringLiteral("Consulenza");
        Currency importo;
        Currency aliquota = Currency::daUnita(22);
        int tipoAddebito = 0;
        bool richiestaQuantita = false;
        Currency quantita = Currency::daUnita(1);
        Currency importoUnitario;
        int ordine = 0;
        QString siglaIva = QStringLiteral("   22");
    };
    qint32 riga(qint32 idDocumento, bool emesso, const Riga &r);
    // A VAT row of an issued document; a nullopt value is stored null.
    qint32 rigaIva(qint32 idFatturaEmessa, const std::optional<QString> &siglaIva, std::optional<Currency> imponibile,
                   std::optional<Currency> iva);
    // An e-invoice record of an issued document (a negative Id: a rejected earlier send).
    qint32 fatturaElettronicaIva(qint32 idFatturaEmessa, int esigibilitaIva);

    // ---- Print jobs ----
    // Every print job goes to a PDF file of the test folder (the constructor
    // sets this with the defaults); the progress step at which the user cancels (-1: never).
    void stampaInPdf(int annullaAlPasso = -1, DestinazioneStampa risposta = DestinazioneStampa::Anteprima);
    // The PDF files written, in order; the last one ("" when none).
    static QStringList pdf();
    static QString ultimoPdf();
    // Every word of the last PDF written, and their texts only.
    static QList<ParolePdf::Parola> parole();
    static QStringList testi();

    // ---- Windows ----
    // Copies the side-menu page of the repository into the program's Menu
    // folder, where the frame looks for it; false when it cannot.
    [[nodiscard]] bool paginaMenu(const QString &pagina) const;

private:
    StampaDiProva m_stampa{DestinazioneStampa::Anteprima};
};
