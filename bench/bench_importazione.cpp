// What the import of the MS-DOS sales program costs: mImportazione over DBF
// files of 10,000 customers (each with a person, a legal representative and
// two addresses) and 20,000 licences, read by TabellaDbf, into an empty
// company database; against a floor of prepared inserts of the same rows
// (values ready in memory) into another empty copy, in the same run. The
// goal is a ratio of at most 2. The empty databases are copies of one built
// by the schema engine (not timed). BM_Rapporto runs both in turns: counter
// "rapporto", and the goal line "importazione_quintar" on the mean times.
#include "support/AziendaInMemoria.h"
#include "support/ConfrontoSuCopie.h"
#include "support/Obiettivi.h"

#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "exchange/TabellaDbf.h"
#include "exchange/mImportazione.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <shapefil.h>

namespace {

namespace tg = tqGestioneTabelle;

// Customer codes run from 1 to this number, both in the DBF file and in the floor.
constexpr int Clienti = 10000;
// Twice the customers: the code n % Clienti + 1 goes round the customers two times, so each gets
// two licences.
constexpr int Licenze = 20000;

// Keeps the empty database and the three DBF files for the whole run. The benches never write to
// modello itself: each measurement works on a copy taken with Copia.
struct Ambiente
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString modello; // an empty company database
    QString bas, dat;
    bool pronto = false;

    Ambiente()
    {
        // A company that cannot be created leaves pronto false, and that value is what the benches
        // hand to ConfrontoSuCopie.
        try {
            azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench_importazione"), QStringLiteral("0001"),
                                                         [](const QString &) {});
        } catch (const std::exception &) {
            return;
        }
        // The connection is closed before the file serves as a model, so that Copia does not copy
        // a database still open for writing.
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        const QString radice = azienda->dir->path() + QLatin1Char('/');
        modello = radice + QStringLiteral("DIT/0001/Velmorasti.db");
        bas = radice + QStringLiteral("LICENZE/BAS/");
        dat = radice + QStringLiteral("LICENZE/DAT/");
        QDir().mkpath(bas);
        QDir().mkpath(dat);
        pronto = Scrivi();
    }

    // Writes programmes, customers and licences with shapelib. Fields are addressed by the order
    // in which they were added, and records have to be written in sequence, since a new one can
    // only follow the last. DBFClose completes the header with the record count, so the reader
    // needs it done first.
    bool Scrivi() const
    {
        DBFHandle p = DBFCreateEx(QFile::encodeName(bas + QStringLiteral("PRO0.DBF")).constData(), "LDID/2");
        DBFAddNativeFieldType(p, "CODPR1", 'C', 8, 0);
        DBFAddNativeFieldType(p, "CODPR2", 'C', 4, 0);
        DBFAddNativeFieldType(p, "DESCPR", 'C', 60, 0);
        // Code and suffix stay in two fields here, PRG3 and XP; the floor writes them as the
        // single value PRG3-XP.
        for (int n = 0; n < 20; ++n) {
            DBFWriteStringAttribute(p, n, 0, QByteArray("PRG" + QByteArray::number(n)).constData());
            DBFWriteStringAttribute(p, n, 1, "XP");
            DBFWriteStringAttribute(p, n, 2, "Programma gestionale");
        }
        DBFClose(p);

        DBFHandle c = DBFCreateEx(QFile::encodeName(bas + QStringLiteral("CLI0.DBF")).constData(), "LDID/2");
        // The order of these 18 fields must be that of the values in v below, because they are
        // matched by position alone. Each width has to hold its longest value: the code 10000
        // takes five of the six characters of CODCLI.
        const std::pair<const char *, int> campi[] = {
            {"CODCLI", 6}, {"RAGSOC", 40}, {"Cogn", 24},   {"Nome", 20},   {"CODFIS", 16},  {"PARIVA", 16},
            {"ESATT", 30}, {"INDIR", 35},  {"CAP", 5},     {"COMUNE", 30}, {"PROV", 2},     {"Pref", 5},
            {"TEL", 10},   {"FAX", 10},    {"INDIR2", 35}, {"CAP2", 5},    {"COMUNE2", 30}, {"PROV2", 2}};
        for (const auto &[nome, larghezza] : campi)
            DBFAddNativeFieldType(c, nome, 'C', larghezza, 0);
        for (int n = 0; n < Clienti; ++n) {
            const QByteArray k = QByteArray::number(n + 1);
            const QByteArray v[] = {k,
                                    "Cliente " + k + " Srl",
                                    "Rossi",
                                    "Mario",
                                    "RSSMRA80A01H501U",
                                    "01234567897",
                                    "BIANCHI LUCA",
                                    "Via Roma " + k,
                                    "47121",
                                    "Forli'",
                                    "FC",
                                    "0543",
                                    "123456",
                                    "654321",
                                    "Via Emilia " + k,
                                    "47122",
                                    "Forli'",
                                    "FC"};
            for (int f = 0; f < int(std::size(v)); ++f)
                DBFWriteStringAttribute(c, n, f, v[f].constData());
        }
        DBFClose(c);

        DBFHandle l = DBFCreateEx(QFile::encodeName(dat + QStringLiteral("LIC0.DBF")).constData(), "LDID/2");
        DBFAddNativeFieldType(l, "COPRO1", 'C', 8, 0);
        DBFAddNativeFieldType(l, "COPRO2", 'C', 4, 0);
        DBFAddNativeFieldType(l, "CLIENT", 'N', 6, 0);
        DBFAddNativeFieldType(l, "DATALI", 'D', 8, 0);
        DBFAddNativeFieldType(l, "GEN", 'N', 10, 2);
        DBFAddNativeFieldType(l, "NOTEL1", 'C', 40, 0);
        for (int n = 0; n < Licenze; ++n) {
            // Only the twenty codes written in PRO0 are used. As 10,000 is a multiple of 20,
            // records 0 and 10,000 name both the same customer 1 and the same programme PRG0.
            DBFWriteStringAttribute(l, n, 0, QByteArray("PRG" + QByteArray::number(n % 20)).constData());
            DBFWriteStringAttribute(l, n, 1, "XP");
            // Record 9,999 gives customer 10,000 and record 10,000 starts again from 1, so every
            // licence points to a customer in CLI0.
            DBFWriteIntegerAttribute(l, n, 2, n % Clienti + 1);
            // A DBF date is eight bare characters, year, month and day, so it is written directly,
            // without conversion. The floor uses the same day as 2024-01-15.
            char data[] = "20240115";
            DBFWriteAttributeDirectly(l, n, 3, data);
            DBFWriteDoubleAttribute(l, n, 4, 125.5);
            DBFWriteStringAttribute(l, n, 5, "Canone annuale");
        }
        DBFClose(l);
        return true;
    }

    // A fresh empty company database (not timed).
    QString Copia(const QString &nome) const
    {
        // QFile::copy does not overwrite, so the copy left by an earlier turn is removed first. An
        // empty string tells the caller that the copy failed.
        const QString file = azienda->dir->path() + QLatin1Char('/') + nome;
        QFile::remove(file);
        return QFile::copy(modello, file) ? file : QString();
    }
};

Ambiente &ambiente()
{
    static Ambiente a;
    return a;
}

// The timed import: it opens the copy, reads the three tables and closes the database. Programmes
// and customers come before the licences that refer to them, so the order of the list matters.
bool Importa(const QString &file)
{
    auto db = tg::Connessione::Apri(file);
    int importate = 0;
    for (const auto &[nome, cartella] :
         {std::pair{QStringLiteral("PRO0"), ambiente().bas}, std::pair{QStringLiteral("CLI0"), ambiente().bas},
          std::pair{QStringLiteral("LIC0"), ambiente().dat}}) {
        const auto t = TabellaDbf::ApriInCartella(cartella, nome);
        if (!t)
            return false;
        importate += mImportazione::ImportaTabellaDbf(nome, *t, *db).importate;
    }
    db->Chiudi();
    // The expected total is 20 + 10,000 + 20,000 = 30,020. A customer counts as one although it
    // fills five rows over three tables; a single record not imported makes the measurement fail.
    return importate == 20 + Clienti + Licenze;
}

// The floor: the same rows written by prepared inserts, one transaction per table.
bool Pavimento(const QString &file)
{
    auto db = tg::Connessione::Apri(file);
    db->IniziaTransazione();
    {
        // The inner block ends the life of the prepared statement before the transaction is
        // confirmed; the other two tables follow the same pattern.
        tg::Scrittura p(*db, QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, RigaInFattura) "
                                            "VALUES (?, ?, ?)"));
        for (int n = 0; n < 20; ++n) {
            p << QStringLiteral("PRG%1-XP").arg(n) << QStringLiteral("Programma gestionale")
              << QStringLiteral("Programma gestionale");
            p.Esegui();
        }
    }
    db->ConfermaTransazione();
    db->IniziaTransazione();
    {
        tg::Scrittura r(*db, QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca, "
                                            "CodiceFiscale, PartitaIva) VALUES (?, ?, ?, ?, ?)"));
        // Three statements stay prepared side by side and take turns for each customer: one row in
        // Rubrica, two persons and two addresses, 50,000 rows in all.
        tg::Scrittura p(
            *db, QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, Cognome, Nome) VALUES (?, ?, ?, ?)"));
        tg::Scrittura s(*db, QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, "
                                            "Provincia, Telefono, Fax, RecapitoPostale) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                            "?, ?)"));
        for (int n = 1; n <= Clienti; ++n) {
            const QString nome = QStringLiteral("Cliente %1 Srl").arg(n);
            r << qint64(n) << nome << QStringLiteral("CLIENTE%1SRL").arg(n) << QStringLiteral("RSSMRA80A01H501U")
              << QStringLiteral("01234567897");
            r.Esegui();
            // Read right after the insert in Rubrica, before the persons and addresses add rows of
            // their own, because those need this id as their key.
            const qint64 id = r.UltimoId();
            p << id << qint64(0) << QStringLiteral("Rossi") << QStringLiteral("Mario");
            p.Esegui();
            p << id << qint64(1) << QStringLiteral("BIANCHI") << QStringLiteral("LUCA");
            p.Esegui();
            // The DBF keeps the prefix apart from the numbers, 0543 with 123456 and 654321; the
            // floor writes them already joined, as 0543123456 and 0543654321.
            s << id << qint64(0) << QStringLiteral("Via Roma %1").arg(n) << QStringLiteral("47121")
              << QStringLiteral("Forli'") << QStringLiteral("FC") << QStringLiteral("0543123456")
              << QStringLiteral("0543654321") << qint64(1);
            s.Esegui();
            // The second address has no telephone or fax, and its last value is 0 where the first
            // address has 1.
            s << id << qint64(2) << QStringLiteral("Via Emilia %1").arg(n) << QStringLiteral("47122")
              << QStringLiteral("Forli'") << QStringLiteral("FC") << QString() << QString() << qint64(0);
            s.Esegui();
        }
    }
    db->ConfermaTransazione();
    db->IniziaTransazione();
    {
        tg::Scrittura a(*db, QStringLiteral("INSERT INTO Abbonamenti (codSiglaProgramma, codRubrica, "
                                            "DataAvviamento, Importo01, Note) VALUES (?, ?, ?, ?, ?)"));
        for (int n = 0; n < Licenze; ++n) {
            // Currency holds the amount as a whole number of ten-thousandths: 125.5 * 10,000 =
            // 1,255,000, the same amount written in the field GEN.
            a << QStringLiteral("PRG%1-XP").arg(n % 20) << qint64(n % Clienti + 1) << QStringLiteral("2024-01-15")
              << Currency::daGrezzo(1255000) << QStringLiteral("Canone annuale");
            a.Esegui();
        }
    }
    db->ConfermaTransazione();
    db->Chiudi();
    return true;
}

// A plain function that can be passed to ConfrontoSuCopie, which needs a way to ask for a new
// database without knowing Ambiente.
QString copia(const QString &nome)
{
    return ambiente().Copia(nome);
}

void BM_Importazione(benchmark::State &state)
{
    // ambiente() is called while the arguments are put together, so the DBF files and the model
    // exist before Misura starts.
    ConfrontoSuCopie::Misura(state, ambiente().pronto, copia, QStringLiteral("importazione.db"), Importa,
                             "importazione incompleta");
}

void BM_Pavimento(benchmark::State &state)
{
    ConfrontoSuCopie::Misura(state, ambiente().pronto, copia, QStringLiteral("pavimento.db"), Pavimento, "pavimento");
}

void BM_Rapporto(benchmark::State &state)
{
    // Gets the two functions together with the copy function, so import and floor each work on an
    // empty database, and passes 2.0 as the limit for the ratio.
    ConfrontoSuCopie::Rapporto(state, ambiente().pronto, copia, Importa, Pavimento, "importazione_quintar", 2.0);
}

BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importazione)->Unit(benchmark::kMillisecond);
// Fixed at three turns, while the two single benches above leave the number to the library.
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // Called before Esegui, so that import and floor run with the same allocator settings.
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
