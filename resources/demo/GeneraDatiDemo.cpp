// Builds the sample-company package VelmorastiDatiDemo.ovl: a zip archive
// laid out relative to a data folder, holding the company "AZI"
// (DIT/AZI/Velmorasti.db) made by the company builder, with its company
// data, a few customers, services and VAT codes, the VAT codes brought up to
// the exemption references of the code tables as the company opening expects
// them (so that the first opening of the sample company has nothing to fix).
//
//   GeneraDatiDemo <package> <Tabelle.db>

#include "common/Connessione.h"
#include "common/Errore.h"
#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "database/ManutenzioneAzienda.h"
#include "database/mStruttureMDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantList>

#include <zip.h>

#include <cstdio>

namespace {

namespace tg = tqGestioneTabelle;

// One value serves as the code passed to the company builder, the folder name below DIT/ and the
// Sigla written to DatiStudio. The three have to agree, because main composes the database path
// from it.
const QString Codice = QStringLiteral("AZI");

// Amounts in ten-thousandths, as the databases keep them.
qint64 euro(qint64 centesimi)
{
    // A hundredth is a hundred ten-thousandths: euro(12000) gives 1200000, that is 120.0000. The
    // VAT rates go through the same scaling, so euro(2200) gives 220000 for 22%.
    return centesimi * 100;
}

// Writes the sample rows into a database the builder has already made, on a connection of its own.
// All the inserts share one transaction, so a statement that throws leaves the commit unreached.
void riempi(const QString &file)
{
    auto c = tg::Connessione::Apri(file);
    c->IniziaTransazione();
    // A limited company in the ordinary regime: it bears no withholding tax
    // (no payment reason, rate 0), so its invoices withhold nothing.
    c->Esegui(QStringLiteral("INSERT INTO DatiStudio (Sigla, Denominazione, TipoRA, AlqRA, DescrizioneDocumento, "
                             "DescrizioneDocumentoNC, DescrizioneDocumentoPF, IntestazioneColonna1) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {Codice, QStringLiteral("STUDIO DI PROVA S.R.L."), QString(), 0, QStringLiteral("Fattura"),
               QStringLiteral("Nota di Credito"), QStringLiteral("Fattura Pro-Forma"),
               QStringLiteral("Oggetto della prestazione")});
    // The eleventh digit of the VAT number is its check digit: for 0123456789 the weighted sum is
    // 43, and 7 brings it to the next ten. A changed number needs its last digit worked out again.
    c->Esegui(QStringLiteral("INSERT INTO DatiFatturaElettronica (IdPaese, IdCodice, CodiceFiscale, Indirizzo, "
                             "NumeroCivico, Cap, Comune, Provincia, Nazione, RegimeFiscale) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("IT"), QStringLiteral("01234567897"), QStringLiteral("01234567897"),
               QStringLiteral("Via Roma"), QStringLiteral("1"), QStringLiteral("20100"), QStringLiteral("Milano"),
               QStringLiteral("MI"), QStringLiteral("IT"), QStringLiteral("RF01")});

    // Values are bound by position, so each row follows the column list of the INSERT below: code,
    // description, rate, nature. The two rated codes carry nature 0, the zero-rated one carries 1.
    const QList<QVariantList> sigle = {
        {QStringLiteral("22"), QStringLiteral("Iva 22%"), euro(2200), 0},
        {QStringLiteral("10"), QStringLiteral("Iva 10%"), euro(1000), 0},
        {QStringLiteral("E15"), QStringLiteral("Escluso art. 15"), 0, 1},
    };
    for (const QVariantList &s : sigle)
        c->Esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota, Natura) VALUES (?, ?, ?, ?)"),
                  s);

    // The last value of each row names a code of the list above; renaming "22" there means
    // changing it here too.
    const QList<QVariantList> servizi = {
        {QStringLiteral("CONSULENZA"), QStringLiteral("Consulenza professionale"),
         QStringLiteral("Consulenza professionale"), euro(12000), QStringLiteral("22")},
        {QStringLiteral("CONTABILITA"), QStringLiteral("Tenuta contabilità mensile"),
         QStringLiteral("Tenuta della contabilità del mese"), euro(8000), QStringLiteral("22")},
        {QStringLiteral("DICHIARAZ"), QStringLiteral("Dichiarazione dei redditi"),
         QStringLiteral("Predisposizione e invio della dichiarazione dei redditi"), euro(25000), QStringLiteral("22")},
    };
    for (const QVariantList &s : servizi)
        c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura, Importo00, "
                                 "CodSiglaIva) VALUES (?, ?, ?, ?, ?)"),
                  s);

    // Holds plain pointers to string literals, which live as long as the program, so the table
    // needs no ownership. The text becomes QString only when it is bound.
    struct Cliente
    {
        // Finds the inserted row again for its address, and code 1 also selects the customer
        // copied into RubricaPersone.
        qint64 codice;
        const char *ragioneSociale;
        const char *partitaIva;
        // For the first customer the code itself encodes birth date and place: 80A01 is 1 January
        // 1980 and F205 is Milan. The RubricaPersone row below repeats both, so they change
        // together.
        const char *codiceFiscale;
        const char *email;
        const char *destinatario;
        const char *indirizzo;
        const char *cap;
        const char *comune;
        const char *provincia;
    };
    const Cliente clienti[] = {
        {1, "ROSSI MARIO", "", "RSSMRA80A01F205X", "mario.rossi@example.it", "0000000", "Via Verdi 10", "20121",
         "Milano", "MI"},
        {2, "BIANCHI & C. S.N.C.", "01234567897", "01234567897", "amministrazione@example.it", "ABC1234",
         "Corso Italia 5", "10121", "Torino", "TO"},
        {3, "VERDI COSTRUZIONI S.R.L.", "12345678903", "12345678903", "verdi@example.it", "XYZ9876", "Piazza Duomo 2",
         "50122", "Firenze", "FI"},
    };
    for (const Cliente &k : clienti) {
        const QString nome = QString::fromUtf8(k.ragioneSociale);
        // The search key is the name cut at 40 characters; the longest name here has 24, so none
        // is shortened.
        c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, PartitaIva, CodiceFiscale, Email, "
                                 "IdPaese, ChiaveRicerca, FEDestinatario) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {k.codice, nome, QString::fromUtf8(k.partitaIva), QString::fromUtf8(k.codiceFiscale),
                   QString::fromUtf8(k.email), QStringLiteral("IT"), nome.left(40), QString::fromUtf8(k.destinatario)});
        // The address row refers to the database's own ID, not to Codice, so the ID is read back
        // within the same transaction. This relies on each Codice being used once.
        const QVariant id = c->Valore(QStringLiteral("SELECT ID FROM Rubrica WHERE Codice = ?"), {k.codice});
        c->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                                 "Nazione) VALUES (?, 0, ?, ?, ?, ?, 'IT')"),
                  {id, QString::fromUtf8(k.indirizzo), QString::fromUtf8(k.cap), QString::fromUtf8(k.comune),
                   QString::fromUtf8(k.provincia)});
    }
    // A natural person is also among the customer's people, with the tax
    // code the card checks there: ROSSI MARIO, holder, born in Milan.
    c->Esegui(QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, CodiceFiscale, Cognome, Nome, Sesso, "
                             "DataNascita, ComuneNascita, ProvinciaNascita, Email) "
                             "SELECT ID, 6, CodiceFiscale, 'ROSSI', 'MARIO', 'M', '1980-01-01', 'MILANO', 'MI', Email "
                             "FROM Rubrica WHERE Codice = 1"));
    c->ConfermaTransazione();
    // Closed here because main opens the same file again under a connection name.
    c->Chiudi();
}

// Each entry of voci is both the path below cartella and the name inside the archive, which keeps
// the package relative to the data folder. The two are simply joined, so cartella must end with a
// slash.
bool comprimi(const QString &pacchetto, const QString &cartella, const QStringList &voci)
{
    // The result is ignored because there may be no earlier package. ZIP_TRUNCATE covers a file
    // that is still there by disregarding its contents.
    QFile::remove(pacchetto);
    int errore = 0;
    zip_t *zip = zip_open(QFile::encodeName(pacchetto).constData(), ZIP_CREATE | ZIP_TRUNCATE, &errore);
    if (!zip)
        return false;
    for (const QString &voce : voci) {
        // Start 0 and length -1 take the whole file. libzip reads the data when the archive is
        // closed, so the files must stay in place until then.
        zip_source_t *sorgente = zip_source_file(zip, QFile::encodeName(cartella + voce).constData(), 0, -1);
        // A successful add hands the source over to the archive. After a failed one it still
        // belongs to the caller, hence the free in this branch alone.
        if (!sorgente || zip_file_add(zip, voce.toUtf8().constData(), sorgente, ZIP_FL_ENC_UTF_8) < 0) {
            if (sorgente)
                zip_source_free(sorgente);
            // Drops the handle without writing anything to disk.
            zip_discard(zip);
            return false;
        }
    }
    // Compression and writing happen in this call, so a full disk or an unreadable source may show
    // up only here.
    return zip_close(zip) == 0;
}

} // namespace

// Returns 2 for a wrong argument count, 1 for a failure and 0 once the package is written.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: GeneraDatiDemo <pacchetto> <Tabelle.db>\n");
        return 2;
    }
    const QString pacchetto = QString::fromLocal8Bit(argv[1]);
    const QFileInfo tabelle(QString::fromLocal8Bit(argv[2]));
    // The folder and the company built in it are removed when main returns, on the failure paths
    // too.
    QTemporaryDir lavoro;
    if (!lavoro.isValid()) {
        std::fprintf(stderr, "GeneraDatiDemo: cartella temporanea non disponibile\n");
        return 1;
    }
    const QString dati = lavoro.path() + QStringLiteral("/");
    try {
        // The builder receives a code and a name but no folder, so both paths are pointed at the
        // temporary folder before it runs.
        tg::Percorso(tg::PercorsoArchivi, dati);
        tg::Percorso(tg::PercorsoDitte, dati + QStringLiteral("DIT/"));
        QDir().mkpath(dati + QStringLiteral("DIT/"));
        if (!mStruttureMDB::StrutturaAzienda(Codice, QStringLiteral("Velmorasti"), true)) {
            std::fprintf(stderr, "GeneraDatiDemo: impossibile creare l'azienda di prova\n");
            return 1;
        }
        // Gives DIT/AZI/Velmorasti.db, used below dati to fill the file and unchanged as its name
        // in the archive.
        const QString voce = QStringLiteral("DIT/") + Codice + QStringLiteral("/Velmorasti.db");
        riempi(dati + voce);
        // The VAT codes as the company opening would bring them.
        if (!tg::ApriDatabase(tg::PercorsoProgramma, tabelle.completeBaseName(), QStringLiteral("dbTabelle"),
                              tabelle.absolutePath() + QLatin1Char('/')) ||
            !tg::ApriDatabase(tg::PercorsoDitte, QStringLiteral("Velmorasti"), QStringLiteral("dbDolvenstra"),
                              dati + QStringLiteral("DIT/") + Codice + QLatin1Char('/'))) {
            std::fprintf(stderr, "GeneraDatiDemo: impossibile aprire %s\n", qPrintable(tabelle.filePath()));
            return 1;
        }
        // The update is told a connection name, not a file, so both databases are opened
        // beforehand.
        mDittaInLinea::AggiornaSigleIva(QStringLiteral("dbDolvenstra"), false);
        // Closed before packing, since comprimi takes the file as it stands on disk.
        tg::ChiudiDatabase(QStringLiteral("dbDolvenstra"));
        tg::ChiudiDatabase(QStringLiteral("dbTabelle"));
        // The package may be asked for in a folder that does not exist yet.
        QDir().mkpath(QFileInfo(pacchetto).absolutePath());
        if (!comprimi(pacchetto, dati, {voce})) {
            std::fprintf(stderr, "GeneraDatiDemo: impossibile scrivere %s\n", qPrintable(pacchetto));
            return 1;
        }
    } catch (const Errore &e) {
        std::fprintf(stderr, "GeneraDatiDemo: %s\n", qPrintable(e.Descrizione()));
        return 1;
    }
    return 0;
}
