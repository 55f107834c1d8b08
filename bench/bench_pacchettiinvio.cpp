// What making one send package costs: CreaPacchettoInvio over 2,000 ready
// e-invoices (about 6 kB each), against a floor measured in the same run:
// libzip adding the same files to one archive, plus the same journal rows
// (one package, 2,000 details) written by prepared inserts in one
// transaction. The goal is a ratio of at most 2. BM_Rapporto runs both in
// turns; the state is put back between turns, outside the times.
#include "common/Allocatore.h"
#include "common/Connessione.h"
#include "common/IstruzioniPreparate.h"
#include "common/Transazione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "sdi/ArchivioPacchettiInvio.h"
#include "support/AziendaInMemoria.h"
#include "support/Obiettivi.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <memory>

namespace tg = tqGestioneTabelle;

namespace {

constexpr int Fatture = 2000;

QString NomeFile(int n)
{
    return QStringLiteral("IT01234567897_%1.xml").arg(n, 5, 36, QLatin1Char('0')).toUpper().replace(".XML", ".xml");
}

QByteArray Contenuto(int n)
{
    QByteArray righe;
    while (righe.size() < 6000)
        righe += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(righe.size()) +
                 "</NumeroLinea><Descrizione>Consulenza contabile e fiscale del mese, fattura " +
                 QByteArray::number(n) + "</Descrizione><PrezzoTotale>100.00</PrezzoTotale></DettaglioLinee>\n";
    return "<?xml version=\"1.0\"?>\n<FatturaElettronica>" + righe + "</FatturaElettronica>\n";
}

struct Banco
{
    std::unique_ptr<AziendaInMemoria> azienda;
    QString cartella, fatture, verso, staging, floor;
    bool pronto = false;

    Banco()
    {
        azienda = std::make_unique<AziendaInMemoria>(QStringLiteral("bench-pacchetti"), QStringLiteral("0001"),
                                                     [](const QString &) {});
        cartella = azienda->dir->path() + QLatin1Char('/');
        fatture = cartella + QStringLiteral("FatturePA/");
        verso = cartella + QStringLiteral("DatiVersoSDI/");
        staging = cartella + QStringLiteral("staging/");
        floor = cartella + QStringLiteral("floor/");
        for (const QString &c : {fatture, verso, staging, floor})
            QDir().mkpath(c);
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        for (int k = 1; k <= 50; ++k)
            c->Esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, PartitaIva, CodiceFiscale) "
                                     "VALUES (?, ?, ?, ?)"),
                      {k, QStringLiteral("Cliente %1 Srl").arg(k), QStringLiteral("1234567890%1").arg(k % 10),
                       QStringLiteral("1234567890%1").arg(k % 10)});
        for (int n = 1; n <= Fatture; ++n) {
            c->Esegui(QStringLiteral("INSERT INTO FattureElettroniche (NomeFile, IpaDestinatario, NuovaPA, "
                                     "DaInviare, Zippato, NumeroDocumento, DataDocumento, CodRubrica) "
                                     "VALUES (?, 'ABC1234', 0, 1, 0, ?, '2024-03-15', ?)"),
                      {NomeFile(n), n, 1 + n % 50});
            QFile f(fatture + NomeFile(n));
            if (!f.open(QIODevice::WriteOnly))
                return;
            f.write(Contenuto(n));
        }
        t.commit();
        pronto = true;
    }

    ArchivioPacchettiInvio archivio() const
    {
        return ArchivioPacchettiInvio(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda),
                                      {fatture, verso, staging});
    }

    // The e-invoices ready again, no package.
    void Azzera() const
    {
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDIDettagli"));
        c->Esegui(QStringLiteral("DELETE FROM DiarioFlussiSDI"));
        c->Esegui(QStringLiteral("UPDATE FattureElettroniche SET Zippato = 0, NomeFileZip = ''"));
        t.commit();
        for (const QString &d : {verso, floor})
            for (const QString &f : QDir(d).entryList(QDir::Files))
                QFile::remove(d + f);
    }

    bool Pacchetto() const
    {
        QString nome = QStringLiteral("IT01234567897_00BEN.ZIP");
        archivio().CreaPacchettoInvio(nome, false, QDateTime(QDate(2024, 5, 20), QTime(10, 0)));
        return QFile::exists(verso + nome);
    }

    // The floor: libzip and prepared inserts alone.
    void Pavimento() const
    {
        zip_t *z = zip_open(QFile::encodeName(floor + QStringLiteral("P.ZIP")).constData(), ZIP_CREATE, nullptr);
        for (int n = 1; n <= Fatture; ++n)
            zip_file_add(z, NomeFile(n).toUtf8().constData(),
                         zip_source_file(z, QFile::encodeName(fatture + NomeFile(n)).constData(), 0, -1), 0);
        zip_close(z);
        auto c = tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
        tg::Transazione t(c);
        tg::Scrittura diario(*c, QStringLiteral("INSERT INTO DiarioFlussiSDI (NomeFileZip, DataOra, TipoFlusso, "
                                                "ZipDaInviare, Inviato, FlagTest, Info) "
                                                "VALUES (?, '2024-05-20 10:00:00', 1, 1, 0, 0, ?)"));
        diario << QStringLiteral("P.ZIP") << QString(Fatture * 90, QLatin1Char('x'));
        diario.Esegui();
        const qint64 id = diario.UltimoId();
        tg::Scrittura dettaglio(*c,
                                QStringLiteral("INSERT INTO DiarioFlussiSDIDettagli (IDDiarioFlussoSDI, DataOraXml, "
                                               "NomeFileXml, XMLDataFattura, XMLNumeroFattura, XMLNominativo, "
                                               "XMLPartitaIva, XMLCodiceFiscale) VALUES (?, '2024-05-20 10:00:00', "
                                               "?, '2024-03-15', ?, ?, ?, ?)"));
        for (int n = 1; n <= Fatture; ++n) {
            dettaglio << id << NomeFile(n) << QString::number(n) << QStringLiteral("Cliente Srl")
                      << QStringLiteral("12345678901") << QStringLiteral("12345678901");
            dettaglio.Esegui();
        }
        t.commit();
    }
};

Banco &banco()
{
    static Banco b;
    return b;
}

void BM_Rapporto(benchmark::State &state)
{
    if (!banco().pronto) {
        state.SkipWithError("azienda non creata");
        Obiettivi::NonMisurato("pacchetto_invio", "azienda non creata");
        return;
    }
    using Orologio = std::chrono::steady_clock;
    std::chrono::duration<double, std::milli> pacchetto{0}, pavimento{0};
    for (auto _ : state) {
        banco().Azzera();
        const auto a = Orologio::now();
        const bool fatto = banco().Pacchetto();
        const auto b = Orologio::now();
        banco().Azzera();
        const auto c = Orologio::now();
        banco().Pavimento();
        const auto d = Orologio::now();
        if (!fatto)
            state.SkipWithError("pacchetto non creato");
        pacchetto += b - a;
        pavimento += d - c;
    }
    const double giri = double(state.iterations());
    state.counters["ms_pacchetto"] = pacchetto.count() / giri;
    state.counters["ms_pavimento"] = pavimento.count() / giri;
    state.counters["rapporto"] = pacchetto.count() / pavimento.count();
    if (state.error_occurred())
        Obiettivi::NonMisurato("pacchetto_invio", "pacchetto non creato");
    else
        Obiettivi::Rapporto("pacchetto_invio", pacchetto.count() / giri, pavimento.count() / giri, 2.0, "ms");
}

} // namespace

BENCHMARK(BM_Rapporto)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    // The program's own allocator settings (a compressor per file).
    Allocatore::Imposta();
    return Obiettivi::Esegui(argc, argv);
}
