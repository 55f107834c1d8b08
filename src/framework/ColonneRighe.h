#pragma once

#include "framework/GrigliaRighe.h"

#include <QString>

#include <vector>

// A grid that shows a list kept elsewhere, a std::vector of a row struct:
// the columns are declared once, each bound to what it shows of the row, and
// the grid is written from the rows, never read back. Whatever the rows
// hold beyond their columns stays in the rows (no hidden columns); the save,
// the totals and the inner cards take the vector.
//
//     const std::vector<ColonnaRiga<Sede>> ColonneSedi = {
//         {.chiave = "TipoSede", .intestazione = "Tipo sede", .larghezza = 60, .formato = GrigliaRighe::Centrato,
//          .testo = [](const Sede &s) { return s.tipo == 255 ? QString() : QString::number(s.tipo); }},
//         ...
//     };
//     ColonneRighe::Imposta(griglia, ColonneSedi);          // once
//     ColonneRighe::Mostra(griglia, ColonneSedi, sedi);      // after the list changes
//     ColonneRighe::ScriviRiga(griglia, r, ColonneSedi, sedi[r - 1]);   // one row changed
template <typename R> struct ColonnaRiga
{
    const char *chiave = "";
    const char *intestazione = "";
    // Width at creation, no less than its heading needs; negative: the
    // grid's width less that.
    int larghezza = 0;
    // Text format of the cells (GrigliaRighe::FormatoCella).
    int formato = GrigliaRighe::Sinistra;
    QString (*testo)(const R &) = nullptr;
    // The column's display format ("#,##0.00", "dd/mm/yy"), for printing or exporting the grid.
    const char *formatoColonna = nullptr;
    // The heading's alignment (GrigliaRighe::Sinistra, Centrato, Destra).
    int allineamentoIntestazione = GrigliaRighe::Sinistra;
    // The cell's value apart from its text (GrigliaRighe::ValoreCella), for a
    // column of amounts; nullptr: none.
    Currency (*valore)(const R &) = nullptr;
};

namespace ColonneRighe {

// The untemplated part of Imposta.
void VerificaSenzaColonne(const GrigliaRighe &g);
void ImpostaColonna(GrigliaRighe &g, const char *chiave, const char *intestazione, int larghezza, int disponibile,
                    const char *formatoColonna, int allineamentoIntestazione = GrigliaRighe::Sinistra);

// Adds the columns in their order, with drawing suspended. The grid must
// have no columns yet (Errore otherwise).
template <typename R> void Imposta(GrigliaRighe &g, const std::vector<ColonnaRiga<R>> &colonne)
{
    VerificaSenzaColonne(g);
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    const int disponibile = g.LarghezzaDisponibile();
    for (const ColonnaRiga<R> &c : colonne)
        ImpostaColonna(g, c.chiave, c.intestazione, c.larghezza, disponibile, c.formatoColonna,
                       c.allineamentoIntestazione);
    g.Ridisegno(ridisegno);
}

// Writes row riga (1-based) of the grid from r.
template <typename R> void ScriviRiga(GrigliaRighe &g, int riga, const std::vector<ColonnaRiga<R>> &colonne, const R &r)
{
    int c = 0;
    for (const ColonnaRiga<R> &colonna : colonne) {
        if (colonna.valore)
            g.ImpostaCella(riga, ++c, colonna.testo(r), colonna.formato, colonna.valore(r));
        else
            g.ImpostaCella(riga, ++c, colonna.testo(r), colonna.formato);
    }
}

// The grid as many rows as the list, each written from its row, with drawing
// suspended; each row's height fitted when adattaAltezze.
template <typename R>
void Mostra(GrigliaRighe &g, const std::vector<ColonnaRiga<R>> &colonne, const std::vector<R> &righe,
            bool adattaAltezze)
{
    const bool ridisegno = g.Ridisegno();
    g.Ridisegno(false);
    g.Righe(int(righe.size()));
    int riga = 0;
    for (const R &r : righe) {
        ScriviRiga(g, ++riga, colonne, r);
        if (adattaAltezze)
            g.AdattaAltezzaRiga(riga);
    }
    g.Ridisegno(ridisegno);
}

} // namespace ColonneRighe
