// What the import of the earlier billing program costs: ImportazioneTirpel
// over old tables given through the table interface (in memory) of 10,000
// customers (each with its owner, a legal representative and an address),
// 30,000 invoices and 30,000 collections (one per invoice, two in three
// closing it) into an empty company database; against a floor of prepared
// inserts of the same rows (values ready in memory, invoices written closed
// or open at once) into another empty copy, in the same run. The goal is a
// ratio of at most 2. The empty databases are copies of one built by the
// schema engine (not timed). BM_Rapporto runs both in turns: counter
// "rapporto", and the goal line "importazione_tirpel" on the mean times.
#include "support/AziendaInMemoria.h"
#include "support/ConfrontoSuCopie.h"
#include "support/Obiettivi.h"

#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/tqGestioneStringhe.h"
#include "exchange/ImportazioneTirpel.h"
#include "exchange/TabellaOrigine.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

namespace tg = tqGestioneTabelle;

// The floor and the tables handed to the import are both built from these constants, and Importa
// compares its result with them, so one change here resizes both sides alike.
constexpr int Clienti = 10000;
// Invoice n, counted from 0, belongs to customer n / 3 + 1, so every customer gets one invoice
// with n % 3 == 2, the one left open.
constexpr int FatturePerCliente = 3;
constexpr int Fatture = Clienti * FatturePerCliente;

// An old table in memory.
class TabellaInMemoria : public TabellaOrigine
{
public:
    TabellaInMemoria(const QStringList &nomi, const QList<Tipo> &tipi)
    {
        // Names and types are paired by position, so tipi needs at least as many entries as nomi.
        for (qsizetype i = 0; i < nomi.size(); ++i)
            m_colonne << Colonna{nomi.at(i), tipi.at(i), 60, 0};
    }
    // The row must hold one value per column, in the order of the constructor's names. Nothing
    // checks this here, and Valore reads by position.
    void Aggiungi(QVariantList riga) { m_righe << std::move(riga); }
    const QList<Colonna> &Colonne() const override { return m_colonne; }
    int NumeroRighe() const override { return int(m_righe.size()); }
    using TabellaOrigine::Valore;
    // The using declaration above keeps any other Valore of the base class callable, since this
    // override would otherwise hide them.
    QVariant Valore(int riga, int colonna) const override { return m_righe.at(riga).at(colonna); }

private:
    QList<Colonna> m_colonne;
    QList<QVariantList> m_righe;
};

using T = TabellaOrigine::Tipo;

QDate DataFattura(int n)
{
    // 2005 has 365 days, so the dates run from 1 January to 31 December and start again at n =
    // 365. They never leave the year, which the fixed "05" in INC_ANN relies on.
    return QDate(2005, 1, 1).addDays(n % 365);
}

// Amounts in cents, so that floor and import write the same values.
qint64 Imponibile(int n)
{
    // Fifty amounts from 100.00 to 149.00, in steps of 1.00: n = 7 gives 10700 cents.
    return 10000 + (n % 50) * 100;
}

struct Ambiente
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString modello; // an empty company database
    std::unique_ptr<TabellaInMemoria> clienti, fatture, incassi;
    // Set only at the end of the constructor, so an early return leaves it false, and the
    // benchmarks hand it on to ConfrontoSuCopie.
    bool pronto = false;

    Ambiente()
    {
        try {
            // The callback that could fill the company does nothing, so the model keeps only what
            // its creation puts there.
            azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench_importazionetirpel"),
                                                         QStringLiteral("0001"), [](const QString &) {});
        } catch (const std::exception &) {
            return;
        }
        // The shared connection is closed before the file serves as a model, because copying a
        // SQLite database still in use can miss changes not yet in the main file.
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda);
        modello = azienda->dir->path() + QStringLiteral("/DIT/0001/Velmorasti.db");

        // The values follow the order of these names. CLI_COG carries the business name and
        // CLI_RAG the owner's surname, which is how the floor writes them too; CLI_ESA holds
        // surname and name in one text, which the floor writes as two fields.
        clienti = std::make_unique<TabellaInMemoria>(QStringList{"CLI_COD", "CLI_PIV", "CLI_FIS", "CLI_RAG", "CLI_COG",
                                                                 "CLI_NOM", "CLI_ESA", "CLI_DOM", "CLI_CAP", "CLI_COM",
                                                                 "CLI_PRO", "CLI_TEL", "CLI_FAX"},
                                                     QList<T>(13, T::Testo));
        // Codes start at 1 to match FAT_CLI, which runs from 1 to 10,000.
        for (int n = 1; n <= Clienti; ++n)
            clienti->Aggiungi({QString::number(n), QStringLiteral("01234567897"), QStringLiteral("RSSMRA80A01H501U"),
                               QStringLiteral("Rossi"), QStringLiteral("Cliente %1 Srl").arg(n),
                               QStringLiteral("Mario"), QStringLiteral("BIANCHI LUCA"),
                               QStringLiteral("Via Roma %1").arg(n), QStringLiteral("47121"), QStringLiteral("Forli'"),
                               QStringLiteral("FC"), QStringLiteral("0543123456"), QStringLiteral("0543654321")});

        fatture = std::make_unique<TabellaInMemoria>(
            QStringList{"FAT_CLI", "FAT_NUM", "FAT_DAE", "FAT_IMP", "FAT_IVA", "FAT_ESP"},
            QList<T>{T::Testo, T::Intero, T::Data, T::Numero, T::Numero, T::Testo});
        incassi = std::make_unique<TabellaInMemoria>(
            QStringList{"INC_NUM", "INC_ANN", "INC_DAI", "INC_INC", "INC_TIN", "INC_DES", "INC_ESP"},
            QList<T>{T::Intero, T::Testo, T::Data, T::Numero, T::Intero16, T::Testo, T::Testo});
        for (int n = 0; n < Fatture; ++n) {
            const double imponibile = double(Imponibile(n)) / 100;
            fatture->Aggiungi({QString::number(n / FatturePerCliente + 1), qint64(n + 1), DataFattura(n), imponibile,
                               imponibile * 0.2, QStringLiteral("S")});
            // Two collections in three settle their invoice.
            const double incasso = n % 3 == 2 ? imponibile : imponibile * 1.2;
            // INC_NUM repeats FAT_NUM, which ties each collection to its invoice. For n = 0 it is
            // 120.00 on a total of 120.00, settled; for n = 2 it is 102.00 on 122.40, so the
            // invoice stays open.
            incassi->Aggiungi({qint64(n + 1), QStringLiteral("05"), DataFattura(n).addDays(30), incasso, qint32(n % 8),
                               QStringLiteral("Incasso fattura"), QString()});
        }
        pronto = true;
    }

    // A fresh empty company database (not timed).
    QString Copia(const QString &nome) const
    {
        const QString file = azienda->dir->path() + QLatin1Char('/') + nome;
        // QFile::copy does not overwrite, so without this removal a second copy under the same
        // name would fail and return an empty path.
        QFile::remove(file);
        return QFile::copy(modello, file) ? file : QString();
    }
};

Ambiente &ambiente()
{
    // Built on first use, as a benchmark evaluates its arguments, so the setup falls before the
    // measuring and after the start of main.
    static Ambiente a;
    return a;
}

bool Importa(const QString &file)
{
    auto db = tg::Connessione::Apri(file);
    const ImportazioneTirpel::Esito e =
        ImportazioneTirpel::ImportaArchivio(*db, *ambiente().clienti, *ambiente().fatture, *ambiente().incassi);
    db->Chiudi();
    // All three counts must match, otherwise an import that skipped rows would pass for a fast
    // one.
    return e.clienti == Clienti && e.fatture == Fatture && e.incassi == Fatture;
}

// The floor: the same rows written by prepared inserts, in one transaction.
bool Pavimento(const QString &file)
{
    auto db = tg::Connessione::Apri(file);
    // One transaction covers about 130,000 inserts: four rows per customer and three per invoice.
    // Without it SQLite would commit each insert on its own, and the floor would mostly measure
    // commits.
    db->IniziaTransazione();
    {
        // The inner blocks end the life of the statements before the commit and the closing of the
        // connection.
        tg::Scrittura r(*db, QStringLiteral("INSERT INTO Rubrica (Codice, CodiceFiscale, PartitaIva, RagioneSociale, "
                                            "ChiaveRicerca) VALUES (?, ?, ?, ?, ?)"));
        tg::Scrittura p(
            *db, QStringLiteral("INSERT INTO RubricaPersone (IDRubrica, Tipo, Cognome, Nome) VALUES (?, ?, ?, ?)"));
        tg::Scrittura s(*db, QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, Indirizzo, CAP, Comune, Provincia, "
                                            "Telefono, Fax, RecapitoPostale) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int n = 1; n <= Clienti; ++n) {
            const QString nome = QStringLiteral("Cliente %1 Srl").arg(n);
            r << qint64(n) << QStringLiteral("RSSMRA80A01H501U") << QStringLiteral("01234567897") << nome
              << tqGestioneStringhe::NormalizzaTesto(nome, true).left(40);
            r.Esegui();
            // Read before the next insert, which would replace the last id; the persons and the
            // address all hang on it.
            const qint64 id = r.UltimoId();
            // Tipo 0 is the owner, Tipo 1 below the legal representative.
            p << id << qint64(0) << QStringLiteral("Rossi") << QStringLiteral("Mario");
            p.Esegui();
            p << id << qint64(1) << QStringLiteral("BIANCHI") << QStringLiteral("LUCA");
            p.Esegui();
            s << id << QStringLiteral("Via Roma %1").arg(n) << QStringLiteral("47121") << QStringLiteral("Forli'")
              << QStringLiteral("FC") << QStringLiteral("0543123456") << QStringLiteral("0543654321") << qint64(1);
            s.Esegui();
        }
    }
    {
        tg::Scrittura f(*db, QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, "
                                            "Importo, Imponibile, Iva, Esportato, SegnoMovimento, Sezionale, "
                                            "PartitaChiusa) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 0, ?)"));
        tg::Scrittura i(*db, QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, DataIncasso, Importo, TipoIncasso, "
                                            "Note, DataSistema, Esportato) VALUES (?, ?, ?, ?, ?, ?, 0)"));
        tg::Scrittura a(*db, QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, Importo, "
                                            "RigaInFattura, AliquotaIva, InizioPeriodo, FinePeriodo, TipoServizio) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        // Taken once, so the loop does not pay for formatting the time and all collections share
        // one value.
        const QString adesso = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        for (int n = 0; n < Fatture; ++n) {
            // Raw Currency units are ten-thousandths, so cents are multiplied by 100; times 20
            // gives the 20% tax and times 120 the total. 10000 cents become 100.00, 20.00 and
            // 120.00 with no rounding.
            const Currency imponibile = Currency::daGrezzo(Imponibile(n) * 100);
            const Currency iva = Currency::daGrezzo(Imponibile(n) * 20);
            const Currency totale = Currency::daGrezzo(Imponibile(n) * 120);
            const QDate data = DataFattura(n);
            const qint64 cliente = n / FatturePerCliente + 1;
            // SegnoMovimento and Sezionale are constants in the SQL, so eight values are bound;
            // the last is PartitaChiusa, 0 when n % 3 == 2.
            f << cliente << qint64(n + 1) << data.toString(Qt::ISODate) << totale << imponibile << iva << qint64(1)
              << qint64(n % 3 != 2);
            f.Esegui();
            const qint64 id = f.UltimoId();
            i << id << data.addDays(30).toString(Qt::ISODate) << (n % 3 == 2 ? imponibile : totale) << qint64(n % 8)
              << QStringLiteral("Incasso fattura") << adesso;
            i.Esegui();
            // The period covers three whole months from the first of the invoice's month: an
            // invoice of 15 February gives 1 February to 30 April.
            const QDate inizio(data.year(), data.month(), 1);
            a << id << cliente << imponibile << QStringLiteral("Dettaglio non disponibile") << Currency::daUnita(20)
              << inizio.toString(Qt::ISODate) << inizio.addMonths(3).addDays(-1).toString(Qt::ISODate)
              << qint64(data.month());
            a.Esegui();
        }
    }
    // Must come before Chiudi, since SQLite rolls back a transaction still open when its
    // connection closes.
    db->ConfermaTransazione();
    db->Chiudi();
    return true;
}

// A free function, because the member Copia needs its object and could not be passed as a plain
// callback.
QString copia(const QString &nome)
{
    return ambiente().Copia(nome);
}

void BM_Importazione(benchmark::State &state)
{
    ConfrontoSuCopie::Misura(state, ambiente().pronto, copia, QStringLiteral("importazione.db"), Importa,
                             "importazione incompleta");
}

void BM_Pavimento(benchmark::State &state)
{
    ConfrontoSuCopie::Misura(state, ambiente().pronto, copia, QStringLiteral("pavimento.db"), Pavimento, "pavimento");
}

void BM_Rapporto(benchmark::State &state)
{
    ConfrontoSuCopie::Rapporto(state, ambiente().pronto, copia, Importa, Pavimento, "importazione_tirpel", 2.0);
}

BENCHMARK(BM_Pavimento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Importazione)->Unit(benchmark::kMillisecond);
// The count is fixed because each iteration already runs a whole import and a whole floor.
BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
